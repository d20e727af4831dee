/*
 * Fills a record set row by row without going through its editing states. Setters put values into
 * a RowBuilder; endRow() hands the built row to the record set's storage, adds it to the row index
 * and empties the builder, so a row that is not ended is not stored. Setters such as setInteger()
 * write straight into the row when the field's type matches and otherwise take the slower path
 * through toCell(). RowBuilder does not check field indexes, so that happens here first.
 */
#include "core/data/RecordSetLoader.h"

#include "core/data/RecordSetImpl.h"

#include <charconv>
#include <cstring>

namespace orvane {

namespace {

template <typename T>
bool parseNumber(const char* data, std::size_t size, T& out)
{
    const char* end = data + size;
    // std::from_chars does not accept a leading plus sign, so it is skipped here.
    if (size > 0 && *data == '+')
        ++data;
    const auto result = std::from_chars(data, end, out);
    // The whole text must be consumed: "12a" stops before the end and is refused, as are empty
    // text and a number too large for T.
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

RecordSet::Loader::Loader(RecordSet& target) : d_(*target.d)
{
    if (d_.state != State::Browse)
        throw RecordSetError("A record set being edited cannot be loaded");
    row_ = std::make_unique<RowBuilder>(d_.layout);
}

// Defined here because the header only declares RowBuilder, and unique_ptr needs the complete type
// to delete it.
RecordSet::Loader::~Loader() = default;

void RecordSet::Loader::endRow()
{
    d_.rows.push_back({d_.store(*row_), d_.nextSeq++, Impl::Unchanged});
    d_.rowAppended();
    // Back to all null, so a field not set in the next row cannot keep this row's value.
    row_->clear();
}

std::size_t RecordSet::Loader::appendStored(const char* data, std::size_t available)
{
    // The check throws before anything is allocated or added. `available` may reach past this row;
    // the size returned tells the caller where the next one starts.
    const std::size_t size = d_.layout.checkedRowSize(data, available);
    char* row = d_.arena.allocate(size);
    std::memcpy(row, data, size);
    d_.rows.push_back({row, d_.nextSeq++, Impl::Unchanged});
    d_.rowAppended();
    return size;
}

std::string_view RecordSet::Loader::storedRow(const RecordSet& set, int row)
{
    const Impl& d = *set.d;
    // While a row is being inserted its data pointer is null, so there would be no block to
    // return. The view points into the set's own memory and is not a copy.
    if (d.state != State::Browse)
        throw RecordSetError("The stored rows of a record set being edited are not complete");
    const char* data = d.rows.at(std::size_t(row)).data;
    return {data, d.layout.rowSize(data)};
}

FieldType RecordSet::Loader::typeOf(int field) const
{
    if (field < 0 || field >= d_.layout.fieldCount())
        throw RecordSetError("Field index " + std::to_string(field) + " out of range");
    return d_.layout.type(field);
}

void RecordSet::Loader::setConverted(int field, const QVariant& value)
{
    row_->setCell(field, toCell(d_.fields.at(std::size_t(field)), value));
}

void RecordSet::Loader::refuseText(int field, const char* data, std::size_t size) const
{
    throw RecordSetError("Value '" + std::string(data, size) + "' cannot be assigned to field " +
                         d_.fields[std::size_t(field)].name.toStdString());
}

void RecordSet::Loader::setServerText(int field, const char* data, std::size_t size)
{
    const FieldType type = typeOf(field);
    switch (type) {
        case FieldType::Int8:
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::Int64: {
            qint64 v = 0;
            // Numbers are parsed at 64 bits and then checked against the field's type, because
            // setSigned() narrows without a check: "300" in an Int8 field would be stored as 44.
            if (!parseNumber(data, size, v) || !integerInRange(type, v))
                refuseText(field, data, size);
            row_->setSigned(field, v);
            break;
        }
        case FieldType::UInt8:
        case FieldType::UInt16:
        case FieldType::UInt32:
        case FieldType::UInt64: {
            quint64 v = 0;
            if (!parseNumber(data, size, v) || !unsignedInRange(type, v))
                refuseText(field, data, size);
            row_->setUnsigned(field, v);
            break;
        }
        case FieldType::Double: {
            double v = 0;
            if (!parseNumber(data, size, v))
                refuseText(field, data, size);
            row_->setDouble(field, v);
            break;
        }
        case FieldType::Boolean: {
            qint64 v = 0;
            if (!parseNumber(data, size, v))
                refuseText(field, data, size);
            // Reduced to 0 or 1 because the slot is a single byte: 256 stored as it is would
            // become 0, which reads as false.
            row_->setSigned(field, v != 0 ? 1 : 0);
            break;
        }
        // Decimals stay as text, so no digit is lost to rounding; only the form is checked.
        case FieldType::Decimal:
            if (!isDecimalText({data, size}))
                refuseText(field, data, size);
            row_->setVariable(field, data, size);
            break;
        case FieldType::String:
        case FieldType::Text:
            // The bytes are copied as they came and decoded only when the cell is read.
            row_->setWindows874(field, data, size);
            break;
        case FieldType::Binary:
            row_->setVariable(field, data, size);
            break;
        case FieldType::Date:
        case FieldType::DateTime: {
            DateTimeParts parts;
            if (!parseDate({data, size}, parts, true))
                refuseText(field, data, size);
            // A Date field keeps only the date part: "2024-05-17 10:30:00" is stored as
            // 2024-05-17.
            if (type == FieldType::Date)
                row_->setDate(field, {parts.year, parts.month, parts.day});
            else
                row_->setDateTime(field, parts);
            break;
        }
        case FieldType::Time: {
            qint64 v = 0;
            if (!parseTime({data, size}, v))
                refuseText(field, data, size);
            row_->setTime(field, v);
            break;
        }
    }
}

void RecordSet::Loader::setNull(int field)
{
    // Called only for its index check, since the builder would write outside its vectors.
    typeOf(field);
    row_->setNull(field);
}

void RecordSet::Loader::setInteger(int field, qint64 value)
{
    const FieldType type = typeOf(field);
    // The comparison relies on the signed types standing together in FieldType, from Int8 to
    // Int64. A value out of range also goes to setConverted(), so toCell() decides what happens to
    // it.
    if (type >= FieldType::Int8 && type <= FieldType::Int64 && integerInRange(type, value))
        row_->setSigned(field, value);
    else
        setConverted(field, QVariant(value));
}

void RecordSet::Loader::setUnsigned(int field, quint64 value)
{
    const FieldType type = typeOf(field);
    if (type >= FieldType::UInt8 && type <= FieldType::UInt64 && unsignedInRange(type, value))
        row_->setUnsigned(field, value);
    else
        setConverted(field, QVariant(value));
}

void RecordSet::Loader::setDouble(int field, double value)
{
    if (typeOf(field) == FieldType::Double)
        row_->setDouble(field, value);
    else
        setConverted(field, QVariant(value));
}

void RecordSet::Loader::setBoolean(int field, bool value)
{
    if (typeOf(field) == FieldType::Boolean)
        row_->setSigned(field, value ? 1 : 0);
    else
        setConverted(field, QVariant(value));
}

void RecordSet::Loader::setDecimal(int field, std::string_view digits)
{
    // Text that is not a plain decimal still gets a chance through the general conversion.
    if (typeOf(field) == FieldType::Decimal && isDecimalText(digits))
        row_->setVariable(field, digits.data(), digits.size());
    else
        setConverted(field, QVariant(QString::fromLatin1(digits.data(), qsizetype(digits.size()))));
}

void RecordSet::Loader::setText(int field, QStringView text)
{
    if (isTextType(typeOf(field)))
        row_->setText(field, text);
    else
        setConverted(field, QVariant(text.toString()));
}

void RecordSet::Loader::setBinary(int field, const char* data, std::size_t size)
{
    if (typeOf(field) == FieldType::Binary)
        row_->setVariable(field, data, size);
    else
        setConverted(field, QVariant(QByteArray(data, qsizetype(size))));
}

void RecordSet::Loader::setDate(int field, const DateTimeParts& date)
{
    setDateTime(field, {date.year, date.month, date.day});
}

void RecordSet::Loader::setDateTime(int field, const DateTimeParts& dateTime)
{
    const FieldType type = typeOf(field);
    // Unlike the other typed setters, this one has no conversion to fall back on: a field that is
    // neither Date nor DateTime is refused, even a text field.
    if (!validDateParts(dateTime, true) || (type != FieldType::Date && type != FieldType::DateTime))
        throw RecordSetError("Date cannot be assigned to field " +
                             d_.fields[std::size_t(field)].name.toStdString());
    if (type == FieldType::Date)
        row_->setDate(field, {dateTime.year, dateTime.month, dateTime.day});
    else
        row_->setDateTime(field, dateTime);
}

void RecordSet::Loader::setTime(int field, qint64 microseconds)
{
    if (typeOf(field) == FieldType::Time)
        row_->setTime(field, microseconds);
    else
        setConverted(field, QVariant(timeText(microseconds)));
}

// Nothing is converted or range-checked here: the builder reads the member of the cell that
// belongs to the field's type, so the cell must already fit it.
void RecordSet::Loader::setCell(int field, const CellValue& value)
{
    typeOf(field);
    row_->setCell(field, value);
}

void RecordSet::Loader::setValue(int field, const QVariant& value)
{
    setConverted(field, value);
}

}  // namespace orvane
