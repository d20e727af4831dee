// The libFuzzer entry of one target (ORVANE_FUZZ_TARGET), built by
// scripts/fuzz with clang only.
#include "FuzzTargets.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const orvane::fuzz::FuzzTarget* target = orvane::fuzz::fuzzTarget(ORVANE_FUZZ_TARGET);
    target->feed(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
