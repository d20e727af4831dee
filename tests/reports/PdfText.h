#pragma once

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>

#include <vector>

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

// Where pdftotext finds each word of the first page, in points, in the
// order it reads them.
inline std::vector<QRectF> pdfWordBoxes(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
             QStringLiteral("1"), path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)re"));
    std::vector<QRectF> boxes;
    for (const auto& m : word.globalMatch(QString::fromUtf8(p.readAllStandardOutput()))) {
        boxes.push_back(QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                               QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    return boxes;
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
