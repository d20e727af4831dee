#include "core/util/StoredPasswordCipher.h"
#include "core/util/Tis620Codec.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvane;

namespace {

// Computed independently (Python: hashlib.sha1 of the cp874 key phrase, a
// plain RC4 over the cp874 password with all 20 digest bytes as key, base64).
struct CipherVector {
    const char* keyPhrase;
    const char* plain;
    const char* stored;
};

const CipherVector kVectors[] = {
    {"test-phrase", "secret", "alUFZDd3"},
    {"test-phrase", "P@ssw0rd!", "SXAVZSUzwN9l"},
    {"วลีทดสอบ", "รหัสผ่าน123", "vCYSL1OKFEzKZPA="},
    {"another phrase", "x", "Ng=="},
    {"test-phrase", "a long password with spaces and symbols ~`{}[]|\\\"'",
     "eBAKeTxkksslmYe5nFqzGUvcmEXBFZ0QgK1fExv3sxbtp/OQANovlTeSaqISeI+Gpqo="},
};

}  // namespace

TEST(StoredPasswordCipher, readsAndWritesTheEstablishedStoredValues)
{
    for (const CipherVector& v : kVectors) {
        const StoredPasswordCipher cipher(QString::fromUtf8(v.keyPhrase));
        EXPECT_EQ(std::string(v.stored), cipher.encipher(QString::fromUtf8(v.plain)).toStdString())
            << v.plain;
        const auto plain = cipher.decipher(QString::fromLatin1(v.stored));
        ASSERT_TRUE(plain.has_value()) << v.stored;
        EXPECT_EQ(std::string(v.plain), plain->toStdString());
    }
}

TEST(StoredPasswordCipher, emptyStoredValueIsAnEmptyPassword)
{
    const StoredPasswordCipher cipher(QStringLiteral("test-phrase"));
    EXPECT_EQ(QString(), cipher.encipher(QString()));
    ASSERT_TRUE(cipher.decipher(QString()).has_value());
    EXPECT_TRUE(cipher.decipher(QString())->isEmpty());
    EXPECT_TRUE(cipher.decipher(QStringLiteral("  "))->isEmpty());
}

TEST(StoredPasswordCipher, valueThatCannotBeDecipheredIsRefused)
{
    const StoredPasswordCipher cipher(QStringLiteral("test-phrase"));
    for (const char* stored : {"not base64!", "alUF*Dd3", "ยาพารา"})
        EXPECT_FALSE(cipher.decipher(QString::fromUtf8(stored)).has_value()) << stored;
    // Base64 of RC4 under "test-phrase" of bytes that no typed password
    // holds: FC FD and DB (undefined in Windows-874), "ab" 01 and 00 (controls).
    for (const char* stored : {"5c0=", "wg==", "eFJn", "GQ=="})
        EXPECT_FALSE(cipher.decipher(QString::fromLatin1(stored)).has_value()) << stored;
}

TEST(StoredPasswordCipher, longValueWrittenUnderAnotherKeyPhraseIsRefused)
{
    // A wrong key phrase gives random bytes; a long password all but surely
    // holds one that no typed password has.
    const StoredPasswordCipher writer(QStringLiteral("phrase of the old installation"));
    const StoredPasswordCipher reader(QStringLiteral("a different phrase"));
    const QString stored = writer.encipher(QStringLiteral("a database password of some length 1234567890"));
    EXPECT_FALSE(reader.decipher(stored).has_value());
}

TEST(StoredPasswordCipher, refusesWhatItCannotKeep)
{
    EXPECT_THROW(StoredPasswordCipher{QString()}, std::invalid_argument);
    const StoredPasswordCipher cipher(QStringLiteral("test-phrase"));
    EXPECT_THROW(cipher.encipher(QString::fromUtf8("密码")), UnencodableCharacter);
}
