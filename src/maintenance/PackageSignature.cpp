/*
 * Creates Ed25519 key pairs, signs content and checks signatures with libsodium, taking and
 * returning keys and signatures as Base64 text. Each public function first initialises the
 * library, then decodes its input and compares the length with what libsodium expects, because the
 * library reads fixed sizes from bare pointers. Raw secret keys are wiped after use. Signing
 * functions report a bad key with std::invalid_argument, while the check reports through UserError
 * in words meant for the user.
 */
#include "maintenance/PackageSignature.h"

#include "core/util/UserError.h"

#include <sodium.h>

#include <stdexcept>

namespace orvane::PackageSignature {

namespace {

void initSodium()
{
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure and repeated calls are harmless.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
}

QByteArray decoded(const QString& text)
{
    // Malformed Base64 gives an empty array instead of a partial one, so the callers' length
    // checks catch it too. Trimming allows for the line end of a signature file.
    return QByteArray::fromBase64(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
}

const unsigned char* bytes(const QByteArray& a)
{
    return reinterpret_cast<const unsigned char*>(a.constData());
}

}  // namespace

KeyPair newKeyPair()
{
    initSodium();
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized);
    QByteArray secretKey(crypto_sign_SECRETKEYBYTES, Qt::Uninitialized);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                        reinterpret_cast<unsigned char*>(secretKey.data()));
    KeyPair pair{QString::fromLatin1(publicKey.toBase64()), QString::fromLatin1(secretKey.toBase64())};
    // sodium_memzero is used because the compiler may drop an ordinary fill of a buffer that is
    // not read again.
    sodium_memzero(secretKey.data(), std::size_t(secretKey.size()));
    return pair;
}

QString publicKeyOf(const QString& secretKey)
{
    initSodium();
    QByteArray key = decoded(secretKey);
    if (key.size() != crypto_sign_SECRETKEYBYTES)
        throw std::invalid_argument("not an Ed25519 secret key");
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized);
    // The 64-byte secret key contains the public key, so it is extracted and not computed from a
    // new pair.
    crypto_sign_ed25519_sk_to_pk(reinterpret_cast<unsigned char*>(publicKey.data()), bytes(key));
    sodium_memzero(key.data(), std::size_t(key.size()));
    return QString::fromLatin1(publicKey.toBase64());
}

QString sign(const QByteArray& content, const QString& secretKey)
{
    initSodium();
    QByteArray key = decoded(secretKey);
    if (key.size() != crypto_sign_SECRETKEYBYTES)
        throw std::invalid_argument("not an Ed25519 secret key");
    QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
    // The length output can be null because an Ed25519 signature has a fixed size of 64 bytes,
    // which is 88 characters in Base64.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, bytes(content),
                         std::size_t(content.size()), bytes(key));
    sodium_memzero(key.data(), std::size_t(key.size()));
    return QString::fromLatin1(signature.toBase64());
}

void check(const QString& what, const QByteArray& content, const QByteArray& signatureText,
           const QString& publicKey)
{
    initSodium();
    const QByteArray key = decoded(publicKey);
    // An empty key also decodes to the wrong length, so this test must come before the length test
    // to tell a missing setting from a malformed one.
    if (publicKey.trimmed().isEmpty())
        throw UserError(
            QStringLiteral("ยังไม่ได้ตั้งกุญแจตรวจลายมือชื่อ (PACKAGE_PUBLIC_KEY) จึงรับ %1 ไม่ได้").arg(what));
    if (key.size() != crypto_sign_PUBLICKEYBYTES)
        throw UserError(
            QStringLiteral("กุญแจตรวจลายมือชื่อ (PACKAGE_PUBLIC_KEY) ไม่ถูกต้อง จึงรับ %1 ไม่ได้").arg(what));
    if (signatureText.trimmed().isEmpty())
        throw UserError(QStringLiteral("%1 ไม่มีลายมือชื่อของผู้ผลิต จึงไม่นำมาใช้").arg(what));
    const QByteArray signature = decoded(QString::fromLatin1(signatureText));
    // The length is tested first, since verification reads 64 bytes whatever the array holds. A
    // malformed signature and one that does not match give the same message.
    if (signature.size() != crypto_sign_BYTES ||
        crypto_sign_verify_detached(bytes(signature), bytes(content), std::size_t(content.size()),
                                    bytes(key)) != 0)
        throw UserError(
            QStringLiteral("ลายมือชื่อของ %1 ไม่ตรงกับเนื้อแฟ้ม แฟ้มถูกแก้ไขหรือไม่ได้มาจากผู้ผลิต จึงไม่นำมาใช้").arg(what));
}

}  // namespace orvane::PackageSignature
