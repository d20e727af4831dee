#pragma once

#include "core/source/DeltaPlan.h"

#include <cstddef>

namespace orvane {

class MysqlSession;

// Writes runs of a change log as multi-row statements: consecutive inserts
// as one INSERT, consecutive modifies of the same columns, located by the
// whole primary key and leaving it unchanged, as one UPDATE joined to their
// rows. Only inside a transaction on an InnoDB table, where a failed row
// fails the whole save anyway and a failed statement leaves nothing behind;
// elsewhere the change log is written a row at a time.
//
// A run that cannot be written whole (a statement refused, a row not found)
// is undone and reported as not applied; the caller then writes its rows
// one at a time, which finds the row at fault and its message exactly as
// without batching. A deadlock has ended the transaction, so it is raised.
class DeltaBatch {
public:
    DeltaBatch(MysqlSession& session, const DeltaPlan& plan) : session_(session), plan_(plan) {}

    // Whether the target table takes batches (asks the server for its engine).
    static bool suits(MysqlSession& session, const DeltaPlan& plan);

    struct Run {
        std::size_t end = 0;   // one past the run's last change; `from` when no run starts there
        bool applied = false;  // false: nothing of the run was written
    };
    Run write(const std::vector<Change>& changes, std::size_t from);

private:
    std::size_t insertRunEnd(const std::vector<Change>& changes, std::size_t from) const;
    std::size_t modifyRunEnd(const std::vector<Change>& changes, std::size_t from) const;
    bool insert(const std::vector<Change>& changes, std::size_t from, std::size_t end);
    bool modify(const std::vector<Change>& changes, std::size_t from, std::size_t end);
    // Runs one batch statement; false when the server refused it.
    bool run(const QString& sql, const QVariantList& values, qint64* matched = nullptr);

    MysqlSession& session_;
    const DeltaPlan& plan_;
};

}  // namespace orvane
