/*
 * Copies the source's current row into the row the target is editing, paired by name or by
 * position. Each assignment goes through one helper that absorbs the target's refusal, so one
 * failing field does not stop those after it.
 */
#include "core/data/CopyRecordFields.h"

#include <algorithm>

namespace orvane {

namespace {

void assignQuietly(RecordSet& target, int field, const QVariant& value)
{
    try {
        target.setValue(field, value);
    } catch (const RecordSetError&) {
        // a value the field cannot take is left out, as the copy promises
    }
}

}  // namespace

void copyRecordFields(const RecordSet& source, RecordSet& target, bool byName)
{
    if (target.state() == RecordSet::State::Browse)
        throw RecordSetError("SNotEditing");
    if (byName) {
        for (int f = 0; f < source.fieldCount(); ++f) {
            const int to = target.fieldIndex(source.field(f).name);
            if (to >= 0)
                assignQuietly(target, to, source.value(f));
        }
        return;
    }
    // With 5 source and 3 target fields, only positions 0 to 2 are copied.
    const int count = std::min(source.fieldCount(), target.fieldCount());
    for (int i = 0; i < count; ++i) {
        const int from = source.fieldIndex(source.field(i).name);
        const int to = target.fieldIndex(target.field(i).name);
        assignQuietly(target, to, source.value(from));
    }
}

}  // namespace orvane
