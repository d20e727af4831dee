#pragma once

#include "core/db/MysqlSession.h"

#include <QString>

#include <vector>

namespace orvane {

// The named counters of table `serial` (one row per key field name). Keys
// are drawn under "LOCK TABLES serial WRITE" on a connection of this object's
// own: the lock statement would commit a transaction open on the caller's
// connection. The lock is released whether or not the draw succeeds.
class SerialCounter {
public:
    // Draws `count` consecutive keys of the counter, creating it at 0 when
    // it is missing or null (so the first key is 1). Connects with `params`
    // on first use and again when they change. Throws DatabaseError.
    std::vector<qint64> draw(const MysqlParams& params, const QString& name, int count = 1);

private:
    qint64 drawLocked(const QString& name, int count);

    MysqlSession session_;
};

}  // namespace orvane
