/*
 * Turns passwords into Base64 text for the settings file and back, with RC4 under the SHA-1 digest
 * of a key phrase. The constructor derives the key once, and the other methods only read it. One
 * routine serves both directions, because RC4 combines the data with a key stream and doing so
 * twice restores it. Each call sets up its own context, so the stream starts from the beginning
 * every time.
 */
#include "core/util/StoredPasswordCipher.h"

#include "core/util/Tis620Codec.h"

#include <QRegularExpression>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace orvane {

namespace {

constexpr int kKeyLength = 20;  // the whole SHA-1 digest

// Reports the earliest queued OpenSSL error and clears the queue, so that a later failure does not
// show an old cause.
std::string openSslError(const char* what)
{
    std::string message = what;
    if (const unsigned long code = ERR_get_error()) {
        char buf[256];
        ERR_error_string_n(code, buf, sizeof buf);
        message += ": ";
        message += buf;
    }
    ERR_clear_error();
    return message;
}

// OpenSSL 3 keeps RC4 in the legacy provider. Loading any provider switches
// off the implicit default one, so both are loaded, once per process (the
// providers belong to OpenSSL's default library context, not to us).
const EVP_CIPHER* rc4Cipher()
{
    // If loading or fetching fails, cipher stays null. The static object is built only once, so
    // each later call throws as well without trying again.
    struct Rc4 {
        EVP_CIPHER* cipher = nullptr;
        Rc4()
        {
            if (OSSL_PROVIDER_load(nullptr, "legacy") && OSSL_PROVIDER_load(nullptr, "default"))
                cipher = EVP_CIPHER_fetch(nullptr, "RC4", nullptr);
        }
        ~Rc4() { EVP_CIPHER_free(cipher); }
        Rc4(const Rc4&) = delete;
        Rc4& operator=(const Rc4&) = delete;
    };
    static const Rc4 rc4;  // thread-safe initialisation
    if (!rc4.cipher)
        throw std::runtime_error(openSslError("RC4 is not available (OpenSSL legacy provider)"));
    return rc4.cipher;
}

// Lets unique_ptr free the context on every way out of rc4, exceptions included.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Refuses control characters, DEL and the replacement character; Thai letters pass.
bool isTypedCharacter(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() != 0x7F && c.unicode() != 0xFFFD;
}

}  // namespace

StoredPasswordCipher::StoredPasswordCipher(const QString& keyPhrase)
{
    if (keyPhrase.isEmpty())
        throw std::invalid_argument("the settings key phrase is not configured");
    // Makes a missing RC4 fail at construction and not at the first password.
    rc4Cipher();
    const QByteArray phrase = tis620::encodeSecret(keyPhrase);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(phrase.constData(), size_t(phrase.size()), digest, &size, EVP_sha1(), nullptr) ||
        size != kKeyLength)
        throw std::runtime_error(openSslError("SHA-1 failed"));
    key_ = QByteArray(reinterpret_cast<const char*>(digest), kKeyLength);
}

// The first init call selects cipher and direction; the second adds the key and, with -1, leaves
// the direction as it is.
QByteArray StoredPasswordCipher::rc4(const QByteArray& input) const
{
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    const auto* key = reinterpret_cast<const unsigned char*>(key_.constData());
    // RC4 defaults to a 16-byte key: the length is set before the key.
    if (!ctx || !EVP_CipherInit_ex2(ctx.get(), rc4Cipher(), nullptr, nullptr, 1, nullptr) ||
        !EVP_CIPHER_CTX_set_key_length(ctx.get(), kKeyLength) ||
        !EVP_CipherInit_ex2(ctx.get(), nullptr, key, nullptr, -1, nullptr))
        throw std::runtime_error(openSslError("RC4 set-up failed"));
    QByteArray out(input.size() + EVP_MAX_BLOCK_LENGTH, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    if (!EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                          reinterpret_cast<const unsigned char*>(input.constData()), int(input.size())) ||
        !EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &last))
        throw std::runtime_error(openSslError("RC4 failed"));
    // The buffer has a spare block, so it is cut to the bytes really written.
    out.truncate(written + last);
    return out;
}

QString StoredPasswordCipher::encipher(const QString& plain) const
{
    if (plain.isEmpty())
        return {};
    return QString::fromLatin1(rc4(tis620::encodeSecret(plain)).toBase64());
}

// An empty result means that nothing was stored; no result means that the stored text is damaged
// or does not fit the key.
std::optional<QString> StoredPasswordCipher::decipher(const QString& stored) const
{
    QString compact = stored;
    // Line breaks or spaces inside the Base64 text would otherwise make the strict decoding fail.
    compact.remove(QRegularExpression(QStringLiteral("\\s")));
    if (compact.isEmpty())
        return QString();
    const auto decoded =
        QByteArray::fromBase64Encoding(compact.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    const QString plain = tis620::decode(rc4(decoded.decoded));
    // RC4 itself does not report a wrong key, it just yields other bytes. Characters that cannot
    // be typed are taken as the sign of that.
    for (QChar c : plain) {
        if (!isTypedCharacter(c))
            return std::nullopt;
    }
    return plain;
}

}  // namespace orvane
