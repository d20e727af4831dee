#pragma once

#include <stdexcept>

namespace orvane {

// A record packet (binary or XML) that cannot be read: truncated, corrupt,
// of an unknown version or not a packet at all. The message says what and
// where.
class PacketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace orvane
