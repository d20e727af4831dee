#pragma once

#include "core/data/FieldType.h"

#include <QVariant>

#include <memory>
#include <vector>

namespace orvane {

class ChangeLog;
struct CellValue;

// An in-memory table: field definitions, rows, a cursor and a change log of
// inserted, modified (with original values) and deleted rows.
//
// Values cross the interface as QVariant:
//   null            -> invalid QVariant (QVariant())
//   integer types   -> qint64 / quint64
//   Double          -> double
//   Decimal         -> QString of its digits
//   String, Text    -> QString
//   Date            -> QDate; a zero or partial-zero date -> QString of the
//                      date as it is ("0000-00-00", "2024-00-00")
//   Time            -> QString "hh:mm:ss[.zzz]" (may exceed 24 h, may be
//                      negative; six fraction digits when below milliseconds)
//   DateTime        -> QDateTime (local, no zone); zero dates -> QString
//                      "0000-00-00 00:00:00" (partial zeros kept likewise)
//   Boolean         -> bool
//   Binary          -> QByteArray
// setValue() accepts those and converts what it sensibly can (numbers from
// text, dates from "YYYY-MM-DD[ hh:mm:ss]" text; an empty text clears a
// number or date field to null); it throws RecordSetError when a value
// cannot be converted to the field's type.
//
// Editing follows TClientDataSet: moving the cursor while editing posts the
// row when a value was set and cancels it otherwise (an untouched new row
// disappears); an edit posted without any value set logs nothing.
//
// Rows are stored packed (see RowLayout.h), not as one QVariant per cell.
// Field names are matched without regard to letter case.
class RecordSet {
public:
    enum class State { Browse, Edit, Insert };

    RecordSet();
    explicit RecordSet(std::vector<FieldDef> fields);
    RecordSet(const RecordSet&);
    RecordSet(RecordSet&&) noexcept;  // the moved-from set may only be assigned or destroyed
    RecordSet& operator=(const RecordSet&);
    RecordSet& operator=(RecordSet&&) noexcept;
    ~RecordSet();

    // --- structure
    const std::vector<FieldDef>& fields() const;
    int fieldCount() const;
    const FieldDef& field(int index) const;
    int fieldIndex(QStringView name) const;    // -1 when absent
    int requireField(QStringView name) const;  // throws RecordSetError naming it
    // Replaces the structure; drops every row and the change log.
    void setFields(std::vector<FieldDef> fields);
    bool hasFields() const { return fieldCount() > 0; }

    // --- rows and cursor (positions are 0-based; -1 on an empty set)
    int rowCount() const;
    bool isEmpty() const { return rowCount() == 0; }
    int position() const;
    void moveTo(int row);
    void first();
    void last();
    void next();   // past the last row sets eof()
    void prior();  // before the first row sets bof()
    bool eof() const;
    bool bof() const;
    // Moves to the first row whose field equals value (text compared without
    // letter case when caseInsensitive); true when found.
    bool locate(QStringView fieldName, const QVariant& value, bool caseInsensitive = false);

    // --- values of the current row (the edit buffer while editing)
    QVariant value(int field) const;
    QVariant value(QStringView fieldName) const;
    bool isNull(int field) const;
    QString asString(int field) const;  // null -> ""; dates as "yyyy-MM-dd[ hh:mm:ss]"
    qint64 asInteger(int field) const;  // null -> 0; throws when not a number
    double asFloat(int field) const;    // null -> 0.0
    // Values of any row without moving the cursor (for grid models).
    QVariant valueAt(int row, int field) const;
    bool isNullAt(int row, int field) const;

    // --- editing (TClientDataSet-like)
    State state() const;
    void edit();    // throws on an empty set
    void append();  // a new empty row at the end, in Insert state
    void insert();  // a new empty row before the current one, in Insert state
    void setValue(int field, const QVariant& value);  // throws RecordSetError "SNotEditing" in Browse
    void setValue(QStringView fieldName, const QVariant& value);
    void post();    // no-op in Browse
    void cancel();  // drops the edit buffer or the inserted row
    void remove();  // deletes the current row (logged unless it was inserted)
    // Convenience for models and loaders: appends a whole row at once.
    // `log` false loads it as original data (no change logged) and leaves the
    // cursor where it was (on the first row once there is one); `log` true
    // is an insert and moves the cursor to the new row. For many rows prefer
    // RecordSet::Loader.
    void appendRow(const std::vector<QVariant>& values, bool log = true);

    // --- change log
    int changeCount() const;      // inserted + modified + deleted rows
    ChangeLog changeLog() const;  // deleted rows first, then rows in order
    void mergeChangeLog();        // the current data becomes the original
    void cancelUpdates();         // back to the original data
    // A value in its stored form (packet writers: no QVariant on the way;
    // see CellValue.h).
    CellValue cellAt(int row, int field) const;
    // The change a row carries (packet writers): 0 for none, else
    // int(ChangeKind::Insert) or int(ChangeKind::Modify).
    int rowChange(int row) const;
    // The values a modified row was read with; the current values otherwise.
    std::vector<QVariant> originalValues(int row) const;
    // Marks a row as it came from a packet's change log (packet readers).
    // kind is a ChangeKind: Insert marks `row` inserted; Modify marks it
    // modified with `original` as its original values; Delete ignores `row`
    // and logs a deleted row holding `original`.
    void restoreChange(int row, int kind, const std::vector<QVariant>& original);

    // --- fast bulk load (see RecordSetLoader.h): appends rows as original
    // data straight into the packed storage, without a QVariant per value.
    class Loader;
    void reserveRows(int count);

    // Bytes held by rows and change log (measurements only).
    std::size_t memoryUsage() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

class RecordSetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace orvane
