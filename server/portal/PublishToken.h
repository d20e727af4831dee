#pragma once

#include <QByteArray>

#include <string>

namespace orvane::portal {

// The credential of publishing (a new version, a definition package): a
// random token whose SHA-256 is kept in the configuration. The token itself
// is never stored or logged by the portal; a request carries it as
// "Authorization: Bearer <token>".
class PublishToken {
public:
    // hash: the 32-byte SHA-256; empty: nothing is ever accepted.
    explicit PublishToken(QByteArray hash) : hash_(std::move(hash)) {}

    bool configured() const { return !hash_.isEmpty(); }
    // The value of an Authorization header carries the token; compared in
    // constant time.
    bool accepts(const std::string& authorizationHeader) const;

    // SHA-256 of a token, as 64 lower-case hexadecimal digits.
    static std::string hashHex(const std::string& token);
    // A new random token (32 random bytes as hexadecimal digits).
    static std::string generate();

private:
    QByteArray hash_;
};

}  // namespace orvane::portal
