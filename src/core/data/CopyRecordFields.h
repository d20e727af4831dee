#pragma once

#include "core/data/RecordSet.h"

namespace orvane {

// Copies the values of source's current row into target's row being edited.
// target must be in Insert or Edit state, else RecordSetError "SNotEditing".
// byName: every source field whose name the target also has (letter case
// ignored). By position: fields 0 up to the smaller field count, each taken
// by the name of its field definition on either side. A value the target
// field cannot take is skipped silently; the rest are still copied.
void copyRecordFields(const RecordSet& source, RecordSet& target, bool byName);

}  // namespace orvane
