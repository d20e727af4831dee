/*
 * Builds the field lists, rows and record sets that the data tests share. everyTypeFields() and
 * everyTypeRows() match each other column by column, and everyTypeSet() joins them into one set,
 * while numberedSet() gives a small two-column set for cursor and editing tests. Rows are appended
 * as original data, so a fresh set has an empty change log.
 */
#pragma once

#include "core/data/ChangeLog.h"
#include "core/data/RecordSet.h"

#include <QDate>
#include <QDateTime>

#include <vector>

namespace orvane::test {

inline FieldDef makeField(const char* name, FieldType type, int size = 0, int scale = 0)
{
    FieldDef f;
    f.name = QString::fromUtf8(name);
    f.type = type;
    f.size = size;
    f.scale = scale;
    return f;
}

// One field of every type, with the metadata packets must carry.
inline std::vector<FieldDef> everyTypeFields()
{
    std::vector<FieldDef> fields = {
        makeField("id", FieldType::Int32),         makeField("tiny", FieldType::Int8),
        makeField("small", FieldType::Int16),      makeField("big", FieldType::Int64),
        makeField("utiny", FieldType::UInt8),      makeField("usmall", FieldType::UInt16),
        makeField("uint", FieldType::UInt32),      makeField("ubig", FieldType::UInt64),
        makeField("ratio", FieldType::Double),     makeField("price", FieldType::Decimal, 12, 2),
        makeField("name", FieldType::String, 100), makeField("note", FieldType::Text),
        makeField("rcvdate", FieldType::Date),     makeField("spent", FieldType::Time),
        makeField("stamp", FieldType::DateTime),   makeField("active", FieldType::Boolean),
        makeField("photo", FieldType::Binary),
    };
    // Positions 0 and 10 are id and name in the list above. Tests also address fields by fixed
    // index, so a new field placed before the end would shift what they refer to.
    fields[0].key = true;
    fields[0].nullable = false;
    fields[0].autoIncrement = true;
    fields[0].originTable = QStringLiteral("ds_stockin");
    fields[0].originColumn = QStringLiteral("ds_stockin_id");
    fields[10].originTable = QStringLiteral("drugitems");
    fields[10].originColumn = QStringLiteral("name");
    return fields;
}

// Rows that exercise every value form: ordinary values with Thai text, all
// nulls, extremes with zero and partial-zero dates.
inline std::vector<std::vector<QVariant>> everyTypeRows()
{
    // Values are given in the form valueAt() returns, because tests compare the two directly:
    // quint64 for unsigned fields, text for Decimal and Time, and text for dates with zero parts.
    // The lowest Int64 is written as a subtraction because its magnitude does not fit a signed
    // literal. The row with the 5000-character note and 70000-byte photo must stay last, since
    // sampleRows() drops it with pop_back().
    return {
        {qint64(1), qint64(-5), qint64(1200), qint64(9000000000LL), quint64(200), quint64(60000),
         quint64(4000000000u), quint64(18000000000000000000ull), 0.1, QStringLiteral("-12.50"),
         QString::fromUtf8("พาราเซตามอล 500 มก."), QString::fromUtf8("หมายเหตุ\nบรรทัดสอง"), QDate(2024, 1, 15),
         QStringLiteral("10:30:00"), QDateTime(QDate(2024, 1, 15), QTime(8, 5, 9)), true,
         QByteArray("\x00\x01\xff", 3)},
        {qint64(2), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
        {qint64(3), qint64(-128), qint64(-32768), qint64(-9223372036854775807LL - 1), quint64(0), quint64(0),
         quint64(0), quint64(0), -1.5e300, QStringLiteral("0"), QString(), QString(),
         QStringLiteral("0000-00-00"), QStringLiteral("-838:59:59.500"),
         QStringLiteral("0000-00-00 00:00:00"), false, QByteArray()},
        {qint64(4), qint64(127), qint64(32767), qint64(9223372036854775807LL), quint64(255), quint64(65535),
         quint64(4294967295u), quint64(18446744073709551615ull), 0.0, QStringLiteral("123456789012.99"),
         QStringLiteral("x"), QString::fromUtf8("ก").repeated(5000), QStringLiteral("2024-00-00"),
         QStringLiteral("100:00:00.000001"), QStringLiteral("2024-02-00 13:14:15"), true,
         QByteArray(70000, 'b')},
    };
}

inline RecordSet everyTypeSet()
{
    RecordSet rs(everyTypeFields());
    // Passing false keeps the rows out of the change log; StoredRows::write() and
    // RowStream::write() refuse a set that has changes.
    for (const auto& row : everyTypeRows())
        rs.appendRow(row, false);
    return rs;
}

// A record set with rows of ids 1..n in a single Int32 field "id" and a
// String "name" ("n1", "n2", ...), loaded as original data.
inline RecordSet numberedSet(int n)
{
    RecordSet rs({makeField("id", FieldType::Int32), makeField("name", FieldType::String, 20)});
    for (int i = 1; i <= n; ++i)
        rs.appendRow({qint64(i), QStringLiteral("n%1").arg(i)}, false);
    return rs;
}

// Collects column 0 of every row in order. It reads by row number from a const set, so callers can
// still check position() afterwards.
inline std::vector<qint64> ids(const RecordSet& rs)
{
    std::vector<qint64> out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out.push_back(rs.valueAt(r, 0).toLongLong());
    return out;
}

}  // namespace orvane::test
