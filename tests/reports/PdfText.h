#pragma once

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace orvane::reports::test {

// The text a reader of the PDF gets, as pdftotext extracts it.
inline QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The Thai fonts substitute shifted forms for some marks (a tone mark lowered
// over a short consonant), which text extraction reads back as their
// private-use code points (U+F700..U+F71F) or places apart from their
// consonant, although the page shows them right. The comparison leaves out
// the marks above and below the line and all spacing; the order of
// everything else is kept.
inline QString comparable(const QString& text)
{
    QString out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool mark = u == 0x0E31 || (u >= 0x0E34 && u <= 0x0E3A) || (u >= 0x0E47 && u <= 0x0E4E) ||
                          (u >= 0xF700 && u <= 0xF71F);
        if (u == 0x0E33) {
            out += QChar(0x0E32);  // sara am is drawn as nikhahit and sara aa
        } else if (!mark && !c.isSpace()) {
            out += c;
        }
    }
    return out;
}

}  // namespace orvane::reports::test
