/*
 * Checks the Thai one-byte codec first on its own, byte by byte and for a character it cannot
 * hold, and then through a real database table. The database test writes and reads with a tis620
 * connection, then reads again as utf8mb4 to show that the server understands the stored letters.
 */
#include "TestDatabase.h"
#include "core/util/Tis620Codec.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(Tis620Codec, everyDefinedByteRoundTrips)
{
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QString text = tis620::decode(&byte, 1);
        // U+FFFD marks a byte without a character, which therefore has nothing to encode back.
        if (text.at(0).unicode() == 0xFFFD)
            continue;
        EXPECT_EQ(QByteArray(1, byte), tis620::encode(text)) << "byte " << b;
    }
    EXPECT_EQ(QString::fromUtf8("ก"), tis620::decode(QByteArray("\xA1")));
    EXPECT_EQ(QString::fromUtf8("€"), tis620::decode(QByteArray("\x80")));
}

TEST(Tis620Codec, characterWithoutByteIsRefusedByName)
{
    try {
        tis620::encode(QString::fromUtf8("ยา 日"));
        FAIL() << "expected a refusal";
    } catch (const UnencodableCharacter& e) {
        EXPECT_EQ(U'日', e.codePoint());
        // Positions count from 0: two letters and a space come before the refused character.
        EXPECT_EQ(3, e.position());
        EXPECT_NE(std::string(e.what()).find("U+65E5"), std::string::npos);
    }
}

TEST(Tis620Codec, thaiTextSurvivesATis620TableThroughConnectorC)
{
    test::TestDatabase db;
    db.runSql("create table drug (icode varchar(7) primary key, name varchar(100)) "
              "engine=InnoDB default charset=tis620");
    auto m = db.connect("tis620");
    const QString name = QString::fromUtf8("พาราเซตามอล 500 มก. “เม็ด”");
    // The name is put straight into the statement, so it must not contain an apostrophe.
    const QByteArray sql = "insert into drug values ('1000001', '" + tis620::encode(name) + "')";
    ASSERT_EQ(0, mysql_real_query(m.get(), sql.constData(), sql.size())) << mysql_error(m.get());

    ASSERT_EQ(0, mysql_query(m.get(), "select name, hex(name) from drug"));
    MYSQL_RES* res = mysql_store_result(m.get());
    MYSQL_ROW row = mysql_fetch_row(res);
    unsigned long* lengths = mysql_fetch_lengths(res);
    EXPECT_EQ(name, tis620::decode(row[0], qsizetype(lengths[0])));
    EXPECT_EQ(QByteArray("BED2C3"), QByteArray(row[1]).left(6));  // พาร stored as TIS-620 bytes
    mysql_free_result(res);

    // A utf8mb4 client reads the same Thai letters: the server holds real
    // TIS-620, not bytes in disguise. (The server's tis620 has no Windows-874
    // punctuation at 0x80-0x9F, so compare the Thai part.)
    auto u = db.connect("utf8mb4");
    ASSERT_EQ(0, mysql_query(u.get(), "select name from drug"));
    res = mysql_store_result(u.get());
    // The first 19 characters run up to "มก." and stop before the curly quotes, which are
    // Windows-874 punctuation.
    EXPECT_EQ(name.left(19), QString::fromUtf8(mysql_fetch_row(res)[0]).left(19));
    mysql_free_result(res);
}
