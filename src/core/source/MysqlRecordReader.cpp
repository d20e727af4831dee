/*
 * Turns a MySQL result into a record set. Column descriptions become field definitions first, and
 * their types then steer how the rows are loaded: single bits are decoded here, and other values
 * are passed on as the server's text. Rows can be taken all at once with read or in portions with
 * readSome, which continues where the result stands.
 */
#include "core/source/MysqlRecordReader.h"

#include "core/data/RecordSetLoader.h"

#include <limits>

namespace orvane {

namespace {

FieldType integerType(const MysqlColumn& c, FieldType signedType, FieldType unsignedType)
{
    return c.isUnsigned() ? unsignedType : signedType;
}

FieldType typeOf(const MysqlColumn& c)
{
    switch (c.type) {
        case MYSQL_TYPE_TINY:
            return integerType(c, FieldType::Int8, FieldType::UInt8);
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_YEAR:
            return integerType(c, FieldType::Int16, FieldType::UInt16);
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONG:
            return integerType(c, FieldType::Int32, FieldType::UInt32);
        case MYSQL_TYPE_LONGLONG:
            return integerType(c, FieldType::Int64, FieldType::UInt64);
        case MYSQL_TYPE_FLOAT:
        case MYSQL_TYPE_DOUBLE:
            return FieldType::Double;
        case MYSQL_TYPE_DECIMAL:
        case MYSQL_TYPE_NEWDECIMAL:
            return FieldType::Decimal;
        case MYSQL_TYPE_DATE:
        case MYSQL_TYPE_NEWDATE:
            return FieldType::Date;
        case MYSQL_TYPE_TIME:
        case MYSQL_TYPE_TIME2:
            return FieldType::Time;
        case MYSQL_TYPE_DATETIME:
        case MYSQL_TYPE_DATETIME2:
        case MYSQL_TYPE_TIMESTAMP:
        case MYSQL_TYPE_TIMESTAMP2:
            return FieldType::DateTime;
        case MYSQL_TYPE_BIT:
            return c.length == 1 ? FieldType::Boolean : FieldType::Binary;  // wider bits come as raw bytes
        case MYSQL_TYPE_TINY_BLOB:
        case MYSQL_TYPE_MEDIUM_BLOB:
        case MYSQL_TYPE_LONG_BLOB:
        case MYSQL_TYPE_BLOB:
        case MYSQL_TYPE_JSON:
            // MySQL reports text and blob columns under the same type codes; the binary property
            // tells them apart.
            return c.isBinary() ? FieldType::Binary : FieldType::Text;
        case MYSQL_TYPE_GEOMETRY:
            return FieldType::Binary;
        default:  // char, varchar, enum, set, null
            return c.isBinary() ? FieldType::Binary : FieldType::String;
    }
}

}  // namespace

FieldDef MysqlRecordReader::fieldDef(const MysqlColumn& column)
{
    FieldDef f;
    f.name = column.name;
    f.type = typeOf(column);
    if (f.type == FieldType::String)
        f.size = int(column.length);
    if (f.type == FieldType::Decimal) {
        // The display width counts the sign and the point.
        f.scale = int(column.decimals);
        // A signed decimal(10,2) has length 12, less one for the point and one for the sign,
        // giving 10 digits. Unsigned it has length 11 and loses only the point.
        f.size = int(column.length) - (column.decimals > 0 ? 1 : 0) - (column.isUnsigned() ? 0 : 1);
    }
    // A key flag without an origin table cannot be tied to a stored column, so it is not passed
    // on.
    f.key = column.isPrimaryKey() && !column.originTable.isEmpty();
    f.nullable = column.isNullable();
    f.autoIncrement = column.isAutoIncrement();
    f.originTable = column.originTable;
    f.originColumn = column.originName;
    return f;
}

std::vector<FieldDef> MysqlRecordReader::fieldDefs(const MysqlResult& result)
{
    std::vector<FieldDef> fields;
    fields.reserve(result.columns().size());
    for (const auto& column : result.columns())
        fields.push_back(fieldDef(column));
    return fields;
}

RecordSet MysqlRecordReader::read(MysqlResult& result)
{
    // The fields must be set up before loading, since readSome takes their count and types from
    // the set.
    RecordSet records(fieldDefs(result));
    readSome(result, records, std::numeric_limits<std::size_t>::max());
    // Loading leaves the set's position to be settled, so readers are given it at the first row.
    records.first();
    return records;
}

// Returns false once the result has no more rows and true when the byte budget stopped it. True
// can also follow the very last row; the next call then returns false.
bool MysqlRecordReader::readSome(MysqlResult& result, RecordSet& set, std::size_t bytes)
{
    // The largest size means no limit, and measuring each stored row is then skipped.
    const bool counted = bytes != std::numeric_limits<std::size_t>::max();
    const int count = set.fieldCount();
    std::vector<bool> bits;
    // Looked up once per column here rather than for every value of every row.
    for (int i = 0; i < count; ++i)
        bits.push_back(set.field(i).type == FieldType::Boolean);
    RecordSet::Loader load(set);
    std::size_t taken = 0;
    while (taken < bytes) {
        if (!result.next())
            return false;
        for (int i = 0; i < count; ++i) {
            // Nothing is loaded for a null, which keeps it distinct from an empty text.
            if (result.isNull(i))
                continue;
            const char* data = result.data(i);
            // Both a zero byte and the character 0 mean false, as does an empty value; anything
            // else is true.
            if (bits[std::size_t(i)])  // BIT(1) comes as one raw byte
                load.setBoolean(i, result.size(i) > 0 && data[0] != '\0' && data[0] != '0');
            else
                load.setServerText(i, data, result.size(i));
        }
        load.endRow();
        // Measured after the row is complete, so the budget can be overshot by part of a row: with
        // 100 bytes and rows of 60, two rows are read and taken ends at 120.
        if (counted)
            taken += RecordSet::Loader::storedRow(set, set.rowCount() - 1).size();
    }
    return true;
}

}  // namespace orvane
