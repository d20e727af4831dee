#pragma once

#include <QStringList>

#include <array>
#include <string>
#include <vector>

namespace orvane::portal {

// Client networks given as CIDR texts ("10.0.0.0/8", "192.168.1.5",
// "fd00::/8"). An IPv4 address seen through IPv6 ("::ffff:10.1.2.3") counts
// as that IPv4 address. An empty list allows every address.
class NetworkAllowList {
public:
    NetworkAllowList() = default;
    // Throws std::invalid_argument naming the entry that is not a network.
    explicit NetworkAllowList(const QStringList& networks);

    bool empty() const { return networks_.empty(); }
    // An address that cannot be read is not allowed (unless the list is empty).
    bool allows(const std::string& address) const;

private:
    struct Network {
        std::array<unsigned char, 16> bytes{};
        int prefixBits = 0;
    };
    std::vector<Network> networks_;
};

}  // namespace orvane::portal
