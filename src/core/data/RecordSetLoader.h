#pragma once

#include "core/data/CellValue.h"
#include "core/data/RecordSet.h"

#include <QStringView>

#include <memory>
#include <string_view>

namespace orvane {

class RowBuilder;

// The fast way to fill a record set: each value goes straight into the packed
// row, with no QVariant. Rows are appended as original data (no change
// logged); the cursor rests on the first row. Usage:
//
//   RecordSet rs(fields);
//   rs.reserveRows(rowCountIfKnown);
//   RecordSet::Loader load(rs);
//   while (MYSQL_ROW r = mysql_fetch_row(res)) {
//       unsigned long* len = mysql_fetch_lengths(res);
//       for (int f = 0; f < n; ++f)
//           if (r[f]) load.setServerText(f, r[f], len[f]);  // fields left unset are null
//       load.endRow();
//   }
//
// Typed setters convert to the field's type when it differs (through the
// same rules as RecordSet::setValue) and throw RecordSetError when they
// cannot. The record set must not be used otherwise while a Loader is alive
// and must be in Browse state when the Loader is made.
class RecordSet::Loader {
public:
    explicit Loader(RecordSet& target);
    ~Loader();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // A value as MySQL's text protocol gives it (mysql_fetch_row): numbers
    // as digits, dates "YYYY-MM-DD[ hh:mm:ss[.ffffff]]" (zero dates kept),
    // TIME "[-]hh:mm:ss[.ffffff]", strings in TIS-620 (Windows-874), binary
    // fields as their bytes.
    void setServerText(int field, const char* data, std::size_t size);

    void setNull(int field);
    void setInteger(int field, qint64 value);
    void setUnsigned(int field, quint64 value);
    void setDouble(int field, double value);
    void setBoolean(int field, bool value);
    void setDecimal(int field, std::string_view digits);  // "-12.50"
    void setText(int field, QStringView text);
    void setBinary(int field, const char* data, std::size_t size);
    void setDate(int field, const DateTimeParts& date);          // Date, DateTime
    void setDateTime(int field, const DateTimeParts& dateTime);  // Date, DateTime
    void setTime(int field, qint64 microseconds);
    void setValue(int field, const QVariant& value);  // any interface value (slower)
    void setCell(int field, const CellValue& value);  // already of the field's type

    // Stores the row built so far and starts the next one, all null.
    void endRow();
    // Appends a whole row given in its stored form (RowLayout.h), as read
    // from `available` bytes at `data`, after checking it
    // (RowLayout::checkedRowSize); returns its size. Call between rows.
    std::size_t appendStored(const char* data, std::size_t available);
    // The other way: a row of `set` in its stored form, as appendStored
    // takes it (for writers of stored rows). Throws RecordSetError while
    // `set` is being edited (its current row is then not stored).
    static std::string_view storedRow(const RecordSet& set, int row);

private:
    FieldType typeOf(int field) const;  // throws for an index out of range
    void setConverted(int field, const QVariant& value);
    [[noreturn]] void refuseText(int field, const char* data, std::size_t size) const;

    Impl& d_;
    std::unique_ptr<RowBuilder> row_;
};

}  // namespace orvane
