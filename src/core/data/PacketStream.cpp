#include "core/data/PacketStream.h"

#include <zlib.h>

namespace orvane {

// zlib's CRC-32 reads several bytes a step: a large packet is checked on
// both ends of the wire, where a byte-at-a-time table showed in profiles.
std::uint32_t packetCrc32(const char* data, std::size_t size)
{
    return std::uint32_t(crc32_z(0, reinterpret_cast<const Bytef*>(data), size));
}

}  // namespace orvane
