#pragma once

#include <QByteArray>
#include <QString>

namespace orvane {

// Detached Ed25519 signatures of downloaded packages (libsodium). The maker
// signs a package with the secret key, away from the workstations; they
// check it with the public key of their deployment settings. Keys and
// signatures travel as Base64 text: a signature file <package>.sig holds one
// line.
namespace PackageSignature {

struct KeyPair {
    QString publicKey;  // Base64 of 32 bytes
    QString secretKey;  // Base64 of 64 bytes
};

KeyPair newKeyPair();
// The public key of a secret key. Throws std::invalid_argument for a secret
// key that is not one.
QString publicKeyOf(const QString& secretKey);
// The signature text of content. Throws std::invalid_argument for a secret
// key that is not one.
QString sign(const QByteArray& content, const QString& secretKey);

// Throws UserError, saying which, unless the signature of `what` was made
// with the public key's secret key over exactly this content: no public key
// configured, no signature, a malformed key or signature, or content altered
// since it was signed.
void check(const QString& what, const QByteArray& content, const QByteArray& signatureText,
           const QString& publicKey);

}  // namespace PackageSignature
}  // namespace orvane
