#pragma once

#include "core/source/DataSource.h"

#include <chrono>

namespace orvane {

// Named locks held for a scope: the constructor takes them in the given
// order and throws UserError(busyMessage), holding none, when one is not
// granted within the timeout; the destructor releases them, also when the
// work in between failed (a lost session releases them anyway).
class NamedLocks {
public:
    NamedLocks(DataSource& source, QStringList names, std::chrono::seconds timeout,
               const QString& busyMessage);
    ~NamedLocks();
    NamedLocks(const NamedLocks&) = delete;
    NamedLocks& operator=(const NamedLocks&) = delete;

private:
    DataSource& source_;
    QStringList names_;
};

}  // namespace orvane
