#pragma once

#include "../tests/online/DwServerProcess.h"
#include "online/DwSource.h"

#include <filesystem>

namespace orvane::bench {

// A real orvane-dw on loopback serving `db`, and a source signed in to it.
// Signed in here, so that the first benchmark timed through it does not
// carry the sign-in (a deliberately slow password hash).
struct SignedInDw {
    explicit SignedInDw(const test::TestDatabase& db, const nlohmann::json& limits = {}) : process(db, limits)
    {
        source.connect();
    }
    static bool built() { return std::filesystem::exists(test::DwServerProcess::program().toStdString()); }

    test::DwServerProcess process;
    DwSource source{process.endpoint()};
};

}  // namespace orvane::bench
