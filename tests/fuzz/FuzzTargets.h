#pragma once

#include <QByteArray>

#include <vector>

namespace orvane::fuzz {

// One reader of outside input, fed arbitrary bytes: it may refuse them with
// an exception of its own, never crash, hang or read out of bounds.
struct FuzzTarget {
    const char* name;  // also the corpus folder tests/fuzz/corpus/<name>
    void (*feed)(const QByteArray& bytes);
};

const std::vector<FuzzTarget>& fuzzTargets();
const FuzzTarget* fuzzTarget(const char* name);

}  // namespace orvane::fuzz
