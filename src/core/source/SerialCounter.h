#pragma once

#include "core/db/MysqlSession.h"

#include <QString>

#include <vector>

namespace orvane {

// The named counters of table `serial` (one row per key field name). Keys
// are drawn by one atomic statement (the counter moves and its new value is
// kept in the connection's last_insert_id), so two workstations never get
// one key, whatever table locks the server grants. The draw runs on a
// connection of this object's own, outside the caller's transaction: a
// rolled-back save must not hand its keys out again.
class SerialCounter {
public:
    // Draws `count` consecutive keys of the counter, creating it at 0 when
    // it is missing or null (so the first key is 1). Connects with `params`
    // on first use and again when they change. Throws DatabaseError.
    std::vector<qint64> draw(const MysqlParams& params, const QString& name, int count = 1);

private:
    qint64 drawAtomically(const QString& name, int count);

    MysqlSession session_;
};

}  // namespace orvane
