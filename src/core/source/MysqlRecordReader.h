#pragma once

#include "core/data/RecordSet.h"
#include "core/db/MysqlResult.h"

namespace orvane {

// Turns a MySQL result into a record set: the field definitions from the
// result's metadata (type, size, key flag, origin table and column) and the
// rows as original data (no change logged).
class MysqlRecordReader {
public:
    static FieldDef fieldDef(const MysqlColumn& column);
    // Reads every remaining row of the result.
    static RecordSet read(MysqlResult& result);
};

}  // namespace orvane
