/*
 * Makes publishing tokens, hashes them, and checks the token of a request against the configured
 * hash. hashHex() and generate() initialise libsodium themselves; accepts() does not, so the
 * program has to do it before serving.
 */
#include "PublishToken.h"

#include <sodium.h>

#include <array>
#include <stdexcept>
#include <string_view>

namespace orvane::portal {

namespace {

std::array<unsigned char, crypto_hash_sha256_BYTES> sha256(std::string_view text)
{
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return digest;
}

std::string hex(const unsigned char* bytes, std::size_t size)
{
    // One byte more for the terminating zero that sodium_bin2hex writes: 32 bytes need 65, and 64
    // digits remain.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

void requireSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
}

}  // namespace

bool PublishToken::accepts(const std::string& authorizationHeader) const
{
    constexpr std::string_view scheme = "Bearer ";
    // The size check also keeps sodium_memcmp from reading past a shorter hash. "Bearer abc" has
    // 10 characters and leaves abc to be hashed; "Bearer " alone is refused.
    if (hash_.size() != crypto_hash_sha256_BYTES || authorizationHeader.size() <= scheme.size() ||
        authorizationHeader.compare(0, scheme.size(), scheme) != 0)
        return false;
    const auto digest = sha256(std::string_view(authorizationHeader).substr(scheme.size()));
    return sodium_memcmp(digest.data(), hash_.constData(), digest.size()) == 0;
}

std::string PublishToken::hashHex(const std::string& token)
{
    requireSodium();
    const auto digest = sha256(token);
    return hex(digest.data(), digest.size());
}

std::string PublishToken::generate()
{
    requireSodium();
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return hex(bytes.data(), bytes.size());
}

}  // namespace orvane::portal
