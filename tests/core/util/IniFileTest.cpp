#include "core/util/IniFile.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace orvane;

// A rewrite changes the bytes of the line it edits or adds and nothing else:
// mixed line breaks, a last line without a break, bytes that Windows-874
// leaves undefined and every other byte an installation may have written
// come back as they were.
TEST(IniFile, aRewriteKeepsTheBytesOfEveryLineItDoesNotTouch)
{
    QByteArray highBytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        highBytes += char(b);
    const struct {
        const char* what;
        QByteArray before;
        QByteArray after;  // with [Q] B set to 2
    } cases[] = {
        {"mixed line breaks", "[Q]\r\nA = 1 ; x\nB=1\r\r\n[R]\rC=3\n",
         "[Q]\r\nA = 1 ; x\nB=2\r\r\n[R]\rC=3\n"},
        {"no break at the end", "[Q]\r\nA=1", "[Q]\r\nA=1\r\nB=2\r\n"},
        {"new section after a last line without a break", "[R]\nC=3", "[R]\nC=3\n[Q]\nB=2\n"},
        {"Windows-874 bytes, defined or not", "[Q]\r\nB=1\r\nRAW=" + highBytes + "\r\n",
         "[Q]\r\nB=2\r\nRAW=" + highBytes + "\r\n"},
        {"blank lines and comments around the key", "\n; c\n[Q]\n\n  B  =  \"1\"  \n\n# d\n",
         "\n; c\n[Q]\n\nB=2\n\n# d\n"},
    };
    for (const auto& c : cases) {
        IniFile file = IniFile::parse(c.before);
        file.setValue(QStringLiteral("Q"), QStringLiteral("B"), QStringLiteral("2"));
        EXPECT_EQ(c.after, file.toBytes()) << c.what;
    }

    // UTF-16: code units, not bytes, carry the breaks.
    const auto utf16 = [](const QString& text) {
        return QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringConverter::Utf16LE).encode(text);
    };
    IniFile wide = IniFile::parse(utf16(QStringLiteral("[Q]\r\nB=1\nT=ไทย\r")));
    wide.setValue(QStringLiteral("Q"), QStringLiteral("B"), QStringLiteral("2"));
    EXPECT_EQ(utf16(QStringLiteral("[Q]\r\nB=2\nT=ไทย\r")), wide.toBytes());
}
