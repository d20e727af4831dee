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
    static std::vector<FieldDef> fieldDefs(const MysqlResult& result);
    // Reads every remaining row of the result.
    static RecordSet read(MysqlResult& result);
    // Appends the result's next rows to `set` (made of fieldDefs(result))
    // until they take `bytes` or more in stored form; false once the result
    // has ended. Throws DatabaseError, or RecordSetError for a value the
    // set cannot hold.
    static bool readSome(MysqlResult& result, RecordSet& set, std::size_t bytes);
};

}  // namespace orvane
