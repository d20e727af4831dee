/*
 * Replays the gathered changes on a loaded record set: insertions, modifications, then deletions.
 * The rows must already be there, because the first two kinds refer to them by index.
 */
#include "core/data/PacketChanges.h"

#include "core/data/ChangeLog.h"
#include "core/data/RecordSet.h"

namespace orvane {

void PacketChanges::restoreTo(RecordSet& set) const
{
    for (int row : inserted)
        set.restoreChange(row, int(ChangeKind::Insert), {});
    for (const auto& [row, original] : modified)
        set.restoreChange(row, int(ChangeKind::Modify), original);
    for (const auto& original : deleted)
        set.restoreChange(-1, int(ChangeKind::Delete), original);
}

}  // namespace orvane
