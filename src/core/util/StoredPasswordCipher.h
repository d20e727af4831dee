#pragma once

#include <QString>

#include <optional>

namespace orvane {

// The cipher of every secret kept in a settings file (database passwords, the
// remembered login password, the bot token): RC4 keyed with the whole 20-byte
// SHA-1 digest of the key phrase, written as Base64. Key phrase and password
// are taken as Windows-874 bytes, as the earlier Windows installations wrote
// them, so their files read back given the same key phrase.
//
// RC4 is weak; it is kept only because existing settings files use it.
// Calls may come from several threads: each has its own cipher context.
class StoredPasswordCipher {
public:
    // Throws std::invalid_argument for an empty key phrase (no implicit key)
    // and UnencodableCharacter::inSecret() when the phrase has no
    // Windows-874 form.
    // Throws std::runtime_error when OpenSSL's legacy provider cannot be loaded.
    explicit StoredPasswordCipher(const QString& keyPhrase);

    // Base64 cipher text; "" for "". Throws UnencodableCharacter::inSecret()
    // for a character that Windows-874 cannot hold (the character unnamed).
    QString encipher(const QString& plain) const;

    // The plain text; "" for an empty stored value; nullopt when the value is
    // not Base64 or deciphers to bytes that no typed password holds (bytes
    // undefined in Windows-874, control characters) — typically a wrong key.
    std::optional<QString> decipher(const QString& stored) const;

private:
    QByteArray rc4(const QByteArray& input) const;

    QByteArray key_;
};

}  // namespace orvane
