/*
 * Decides whether a client address lies in one of the configured networks. The constructor parses
 * the texts once into 16-byte addresses with a prefix length and rejects a bad entry by throwing;
 * allows then parses the client's address the same way and compares leading bits. IPv4 values sit
 * in the last four bytes, which is why their prefix lengths are stored 96 bits longer.
 */
#include "NetworkAllowList.h"

#include <arpa/inet.h>

#include <cstring>
#include <optional>
#include <stdexcept>

namespace orvane::portal {

namespace {

// Every address as 16 bytes; IPv4 in its IPv4-mapped IPv6 form, so that one
// comparison serves both families.
std::optional<std::array<unsigned char, 16>> parseAddress(const std::string& text, bool* wasV4 = nullptr)
{
    std::array<unsigned char, 16> bytes{};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        // The mapped form is ten zero bytes, two 0xff bytes and then the IPv4 address, which
        // inet_pton already gives in network byte order.
        bytes[10] = bytes[11] = 0xff;
        std::memcpy(bytes.data() + 12, &v4, 4);
        if (wasV4)
            *wasV4 = true;
        return bytes;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        std::memcpy(bytes.data(), &v6, 16);
        if (wasV4)
            *wasV4 = false;
        return bytes;
    }
    return std::nullopt;
}

bool samePrefix(const std::array<unsigned char, 16>& a, const std::array<unsigned char, 16>& b, int bits)
{
    const int whole = bits / 8;
    if (std::memcmp(a.data(), b.data(), std::size_t(whole)) != 0)
        return false;
    const int rest = bits % 8;
    // This return also keeps a full 128-bit prefix from reading a byte past the end of the arrays.
    if (rest == 0)
        return true;
    const unsigned char mask = static_cast<unsigned char>(0xff << (8 - rest));
    return (a[std::size_t(whole)] & mask) == (b[std::size_t(whole)] & mask);
}

}  // namespace

NetworkAllowList::NetworkAllowList(const QStringList& networks)
{
    for (const QString& entry : networks) {
        const QString address = entry.section(QLatin1Char('/'), 0, 0).trimmed();
        const QString prefix = entry.section(QLatin1Char('/'), 1).trimmed();
        bool v4 = false;
        const auto bytes = parseAddress(address.toStdString(), &v4);
        const int maxBits = v4 ? 32 : 128;
        bool ok = true;
        // An entry without a prefix stands for a single address, so all its bits must match.
        const int bits = prefix.isEmpty() ? maxBits : prefix.toInt(&ok);
        if (!bytes || !ok || bits < 0 || bits > maxBits || entry.count(QLatin1Char('/')) > 1)
            throw std::invalid_argument("not a network address: " + entry.toStdString());
        networks_.push_back(Network{*bytes, v4 ? bits + 96 : bits});
    }
}

bool NetworkAllowList::allows(const std::string& address) const
{
    if (networks_.empty())
        return true;
    const auto bytes = parseAddress(address);
    if (!bytes)
        return false;
    for (const Network& network : networks_) {
        if (samePrefix(*bytes, network.bytes, network.prefixBits))
            return true;
    }
    return false;
}

}  // namespace orvane::portal
