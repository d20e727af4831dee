/*
 * Drives Settings against real files: a test puts exact bytes on disk or starts with no file,
 * reads or sets values through Settings, and compares the value or the whole file byte for byte.
 * The SettingsFile fixture supplies a temporary folder for each test, so no file passes from one
 * test to the next. Byte comparison matters because a rewrite has to keep encoding, line breaks
 * and foreign lines. The last test works without the fixture and changes a process-wide
 * environment variable, which it puts back at the end.
 */
#include "core/util/IniFile.h"
#include "core/util/Settings.h"
#include "core/util/StoredPasswordCipher.h"
#include "core/util/Tis620Codec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

class SettingsFile : public ::testing::Test {
protected:
    // Only names the file; a test that calls neither write() nor a setter runs without one.
    QString path() const { return QDir(dir_.path()).filePath("ORVANE-WIN32.ini"); }

    // Opening with WriteOnly empties the file first, so a loop can call this once for each case. A
    // failed ASSERT_TRUE leaves this helper but not the calling test, which carries on.
    void write(const QByteArray& bytes)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A missing file and an empty one both give an empty array, so a test about the file's absence
    // has to ask QFile::exists instead.
    QByteArray contents() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Deletes the folder and its contents when the fixture object is destroyed after each test.
    QTemporaryDir dir_;
};

struct ReadCase {
    const char* what;
    // A QByteArray keeps its own length, so the zero bytes of UTF-16 text do not cut it short.
    QByteArray file;
    const char* section;
    const char* key;
    QString value;
};

QString thai(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

TEST_F(SettingsFile, readsValuesTheWayWindowsProfileFunctionsDo)
{
    const QByteArray plain = "[SECURITY]\nDB_SERVER=db.local\nDB_NAME=hos\n[Q]\nUSERNAME=admin\n";
    // In the UTF-16 case the literal has 19 code units, hence the length of 38 bytes; changing its
    // text means changing that number. The units are copied in the machine's own byte order, which
    // must be little-endian to agree with the FF FE mark.
    const ReadCase cases[] = {
        {"plain value", plain, "SECURITY", "DB_SERVER", "db.local"},
        {"section and key in any case", plain, "security", "db_name", "hos"},
        {"missing key", plain, "SECURITY", "PASSWORD", ""},
        {"missing section", plain, "LINE_BOT", "WEBHOOK", ""},
        {"key of another section", plain, "Q", "DB_NAME", ""},
        {"CR LF", "[SECURITY]\r\nDB_SERVER=db.local\r\nDB_NAME=hos\r\n", "SECURITY", "DB_SERVER", "db.local"},
        {"UTF-8 BOM", "\xEF\xBB\xBF[SECURITY]\r\nDB_NAME=hos\r\n", "SECURITY", "DB_NAME", "hos"},
        {"spaces around names and values", "  [ SECURITY ]  \n  DB_NAME  =  hos  \n", "SECURITY", "DB_NAME",
         "hos"},
        {"quoted value", "[SECURITY]\nDB_NAME=\" hos \"\n", "SECURITY", "DB_NAME", " hos "},
        {"value holding =", "[LINE_BOT]\nWEBHOOK=https://x/y?a=1&b=2\n", "LINE_BOT", "WEBHOOK",
         "https://x/y?a=1&b=2"},
        {"odd lines",
         "garbage before sections\n[SECURITY]\n; DB_NAME=commented\njunk line\n=novalue\nDB_NAME=hos\n",
         "SECURITY", "DB_NAME", "hos"},
        {"first of duplicate keys", "[SECURITY]\nDB_NAME=first\nDB_NAME=second\n", "SECURITY", "DB_NAME",
         "first"},
        {"last line without break", "[Q]\nUSE_AUTO_LOGIN=Y", "Q", "USE_AUTO_LOGIN", "Y"},
        {"empty value", "[Q]\nUSERNAME=\n", "Q", "USERNAME", ""},
        {"TIS-620 bytes", "[LINE_BOT]\r\nWEBHOOK=" + tis620::encode(thai("สถานีอนามัย")) + "\r\n", "LINE_BOT",
         "WEBHOOK", thai("สถานีอนามัย")},
        {"UTF-8 Thai", "[LINE_BOT]\nWEBHOOK=" + thai("สถานีอนามัย").toUtf8() + "\n", "LINE_BOT", "WEBHOOK",
         thai("สถานีอนามัย")},
        {"UTF-16 with BOM",
         QByteArray("\xFF\xFE", 2) +
             QByteArray(reinterpret_cast<const char*>(u"[Q]\r\nUSERNAME=ann\r\n"), 38),
         "Q", "USERNAME", "ann"},
    };
    for (const ReadCase& c : cases) {
        write(c.file);
        // A new Settings for each case keeps anything read from the previous file out of the
        // result.
        EXPECT_EQ(c.value.toStdString(), Settings(path()).value(c.section, c.key).toStdString()) << c.what;
    }
}

TEST_F(SettingsFile, missingFileReadsEmptyAndPort3306)
{
    const Settings settings(path());
    // Qt treats a null and an empty QString as equal, so this checks for emptiness only.
    EXPECT_EQ(QString(), settings.value("SECURITY", "DB_SERVER"));
    EXPECT_EQ(3306, settings.dbPort());
}

TEST_F(SettingsFile, portThatIsNotANumberReads3306)
{
    // Spaces around the number are accepted, but the whole text must be a number: 33o6 gives the
    // default 3306, not 33. Numbers outside the port range, such as 0, -1 and 70000, give the
    // default too.
    const struct {
        const char* text;
        int port;
    } cases[] = {{"3307", 3307}, {" 3308 ", 3308}, {"", 3306},      {"abc", 3306},
                 {"33o6", 3306}, {"0", 3306},      {"70000", 3306}, {"-1", 3306}};
    for (const auto& c : cases) {
        write(QByteArray("[SECURITY]\nDB_PORT=") + c.text + "\n");
        EXPECT_EQ(c.port, Settings(path()).dbPort()) << c.text;
    }
}

TEST_F(SettingsFile, writingKeepsEveryOtherLineAndTheLineEndings)
{
    write("; written by hand\r\n[SECURITY]\r\nDB_SERVER=old\r\n\r\n[Q]\r\nUSE_HOSXP_V4=Y\r\n");
    Settings settings(path());
    settings.setValue("security", "db_server", "new");  // the file's own spelling stays
    settings.setValue("SECURITY", "DB_NAME", "hos");    // added at the end of its section
    settings.setValue("LINE_BOT", "WEBHOOK", "https://x");
    // DB_NAME goes in before the blank line that closes its section, and the section that was
    // absent goes to the end of the file. Added lines take the CR LF of the rest. The file is read
    // while settings still exists, so each change must already be on disk.
    EXPECT_EQ(QByteArray("; written by hand\r\n[SECURITY]\r\nDB_SERVER=new\r\nDB_NAME=hos\r\n\r\n"
                         "[Q]\r\nUSE_HOSXP_V4=Y\r\n[LINE_BOT]\r\nWEBHOOK=https://x\r\n"),
              contents());
}

TEST_F(SettingsFile, writingCreatesTheFolderAndFile)
{
    // Neither etc nor etc/orvane exists yet, so both folder levels have to be made.
    const QString nested = QDir(dir_.path()).filePath("etc/orvane/ORVANE-WIN32.ini");
    Settings settings(nested);
    settings.setValue("SECURITY", "DB_PORT", "3307");
    EXPECT_EQ(3307, Settings(nested).dbPort());
}

TEST_F(SettingsFile, rewriteKeepsTheFileEncoding)
{
    const QString unit = thai("สถานีอนามัยบ้านนา");
    // The added name has to use the same one-byte encoding as the existing value; UTF-8 in the new
    // line would leave two encodings in one file.
    write("[LINE_BOT]\r\nWEBHOOK=" + tis620::encode(unit) + "\r\n");
    Settings(path()).setValue("Q", "USERNAME", thai("สมชาย"));
    EXPECT_EQ("[LINE_BOT]\r\nWEBHOOK=" + tis620::encode(unit) +
                  "\r\n[Q]\r\nUSERNAME=" + tis620::encode(thai("สมชาย")) + "\r\n",
              contents());

    // The same edit on a UTF-8 file: the byte order mark stays in front, and the added lines end
    // in LF like the others.
    write("\xEF\xBB\xBF[LINE_BOT]\nWEBHOOK=" + unit.toUtf8() + "\n");
    Settings(path()).setValue("Q", "USERNAME", thai("สมชาย"));
    EXPECT_EQ("\xEF\xBB\xBF[LINE_BOT]\nWEBHOOK=" + unit.toUtf8() +
                  "\n[Q]\nUSERNAME=" + thai("สมชาย").toUtf8() + "\n",
              contents());
}

TEST_F(SettingsFile, bytesUndefinedInWindows874SurviveARewrite)
{
    // FF and DB are appended raw because no text encodes to them. Decoding the line and encoding
    // it again would lose them.
    const QByteArray odd = "[Q]\r\nNOTE=" + tis620::encode(thai("ยา")) + "\xFF\xDB\r\n";
    write(odd);
    Settings(path()).setValue("Q", "USERNAME", "ann");
    EXPECT_EQ(odd + "USERNAME=ann\r\n", contents());
}

TEST_F(SettingsFile, windows874FileRefusesACharacterItCannotHold)
{
    write("[LINE_BOT]\nWEBHOOK=" + tis620::encode(thai("บ้านนา")) + "\n");
    // Taken before the refused call, to show that the character is rejected before the file is
    // touched.
    const QByteArray before = contents();
    EXPECT_THROW(Settings(path()).setValue("Q", "USERNAME", thai("王")), UnencodableCharacter);
    EXPECT_EQ(before, contents());
}

TEST_F(SettingsFile, newFileIsWindows874UnlessItNeedsMore)
{
    Settings(path()).setValue("Q", "USERNAME", thai("สมชาย"));
    EXPECT_EQ(IniFile::Encoding::Windows874, IniFile::parse(contents()).encoding());
    EXPECT_EQ(thai("สมชาย"), Settings(path()).value("Q", "USERNAME"));

    // Without the removal the second write would meet an existing Windows-874 file and be refused,
    // as in the test above, instead of choosing UTF-8 for a new one.
    QFile::remove(path());
    Settings(path()).setValue("Q", "USERNAME", thai("王"));
    EXPECT_EQ(IniFile::Encoding::Utf8, IniFile::parse(contents()).encoding());
    EXPECT_EQ(thai("王"), Settings(path()).value("Q", "USERNAME"));
}

TEST_F(SettingsFile, valuesThatWouldBreakTheFormatAreRefused)
{
    Settings settings(path());
    // A line break would start a new line in the file, an = in the key would move the point where
    // key and value are split, and a ] would end the section name early.
    EXPECT_THROW(settings.setValue("Q", "USERNAME", "a\nb"), std::invalid_argument);
    EXPECT_THROW(settings.setValue("Q", "USER=NAME", "a"), std::invalid_argument);
    EXPECT_THROW(settings.setValue("Q]", "USERNAME", "a"), std::invalid_argument);
    // The refusals must come before the file is created, or an empty file would be left behind.
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(SettingsFile, secretsAreStoredEncipheredAndReadBack)
{
    const StoredPasswordCipher cipher(QStringLiteral("test-phrase"));
    Settings settings(path());
    settings.setSecret("SECURITY", "PASSWORD", "secret", cipher);
    // A fixed text, not just a round trip: values already stored in installations must stay
    // readable, so a change to the cipher has to fail here.
    EXPECT_EQ("alUFZDd3", settings.value("SECURITY", "PASSWORD").toStdString());
    EXPECT_EQ("secret", settings.secret("SECURITY", "PASSWORD", cipher).toStdString());
    EXPECT_FALSE(contents().contains("secret"));

    // A value that cannot be deciphered reads as empty, just like a key that is not there; the
    // caller gets no exception.
    settings.setValue("SECURITY", "PASSWORD", "not base64!");
    EXPECT_EQ(QString(), settings.secret("SECURITY", "PASSWORD", cipher));
    EXPECT_EQ(QString(), settings.secret("Q", "PASSWORD", cipher));
}

TEST(SettingsLocation, configFolderComesFromTheEnvironmentWhenSet)
{
    const QByteArray saved = qgetenv("ORVANE_CONFIG_DIR");
    qputenv("ORVANE_CONFIG_DIR", "/tmp/orvane-test-config");
    EXPECT_EQ("/tmp/orvane-test-config/ORVANE-WIN32.ini", Settings::defaultFilePath().toStdString());
    qunsetenv("ORVANE_CONFIG_DIR");
#ifndef Q_OS_WIN
    EXPECT_EQ("/etc/orvane/ORVANE-WIN32.ini", Settings::defaultFilePath().toStdString());
#endif
    // The checks above use EXPECT, so a failure still reaches this line. qgetenv gives an empty
    // result for an unset variable, which then stays unset.
    if (!saved.isEmpty())
        qputenv("ORVANE_CONFIG_DIR", saved);
}
