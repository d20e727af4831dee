#include "core/source/NamedLocks.h"

#include "core/util/UserError.h"

namespace orvane {

NamedLocks::NamedLocks(DataSource& source, QStringList names, std::chrono::seconds timeout,
                       const QString& busyMessage)
    : source_(source), names_(std::move(names))
{
    if (!source_.acquireLocks(names_, timeout))
        throw UserError(busyMessage);
}

NamedLocks::~NamedLocks()
{
    try {
        source_.releaseLocks(names_);
    } catch (...) {
        // The locks end with the session anyway.
    }
}

}  // namespace orvane
