#include "core/data/CellValue.h"

#include "core/data/RecordSet.h"

#include <QDateTime>

#include <cmath>
#include <cstdio>
#include <limits>

namespace orvane {

namespace {

[[noreturn]] void refuse(const FieldDef& field, const QVariant& value)
{
    throw RecordSetError(QStringLiteral("Value '%1' cannot be assigned to field %2 (%3)")
                             .arg(value.toString(), field.name, fieldTypeName(field.type))
                             .toStdString());
}

bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.typeId() == QMetaType::Nullptr;
}

bool isTextValue(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray ||
           v.typeId() == QMetaType::QChar;
}

std::string latin1(const QVariant& v)
{
    return v.toString().trimmed().toStdString();
}

bool asSigned(const QVariant& v, qint64& out)
{
    switch (v.typeId()) {
        case QMetaType::Bool:
            out = v.toBool() ? 1 : 0;
            return true;
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
            out = v.toLongLong();
            return true;
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::UChar: {
            const quint64 u = v.toULongLong();
            if (u > quint64(std::numeric_limits<qint64>::max()))
                return false;
            out = qint64(u);
            return true;
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.2e18)
                return false;
            out = qint64(d);
            return true;
        }
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            bool ok = false;
            out = v.toString().trimmed().toLongLong(&ok);
            return ok;
        }
        default:
            return false;
    }
}

bool asUnsigned(const QVariant& v, quint64& out)
{
    if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong) {
        out = v.toULongLong();
        return true;
    }
    if (isTextValue(v)) {
        bool ok = false;
        out = v.toString().trimmed().toULongLong(&ok);
        return ok;
    }
    qint64 s = 0;
    if (!asSigned(v, s) || s < 0)
        return false;
    out = quint64(s);
    return true;
}

bool asReal(const QVariant& v, double& out)
{
    switch (v.typeId()) {
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            bool ok = false;
            out = v.toString().trimmed().toDouble(&ok);
            return ok;
        }
        case QMetaType::Bool:
            out = v.toBool() ? 1 : 0;
            return true;
        default: {
            bool ok = false;
            out = v.toDouble(&ok);
            return ok && v.canConvert<double>();
        }
    }
}

QString shortest(double d)
{
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

void setDate(DateTimeParts& p, QDate d)
{
    p.year = d.year();
    p.month = d.month();
    p.day = d.day();
}

void setTime(DateTimeParts& p, QTime t)
{
    p.hour = t.hour();
    p.minute = t.minute();
    p.second = t.second();
    p.microsecond = t.msec() * 1000;
}

QString fractionText(int microseconds)
{
    if (microseconds == 0)
        return {};
    if (microseconds % 1000 == 0)
        return QString::asprintf(".%03d", microseconds / 1000);
    return QString::asprintf(".%06d", microseconds);
}

class Scan {
public:
    explicit Scan(std::string_view s) : p_(s.data()), e_(s.data() + s.size()) {}
    bool atEnd() const { return p_ == e_; }
    bool peek(char c) const { return p_ != e_ && *p_ == c; }
    bool take(char c)
    {
        if (!peek(c))
            return false;
        ++p_;
        return true;
    }
    bool number(int minDigits, int maxDigits, qint64& out)
    {
        int n = 0;
        out = 0;
        while (p_ != e_ && *p_ >= '0' && *p_ <= '9' && n < maxDigits) {
            out = out * 10 + (*p_ - '0');
            ++p_;
            ++n;
        }
        return n >= minDigits;
    }
    bool number(int minDigits, int maxDigits, int& out)
    {
        qint64 v = 0;
        const bool ok = number(minDigits, maxDigits, v);
        out = int(v);
        return ok;
    }
    // Fraction digits after a '.', as microseconds (digits past six ignored).
    bool fraction(int& microseconds)
    {
        microseconds = 0;
        int n = 0;
        while (p_ != e_ && *p_ >= '0' && *p_ <= '9') {
            if (n < 6)
                microseconds = microseconds * 10 + (*p_ - '0');
            ++p_;
            ++n;
        }
        for (int i = n; i < 6; ++i)
            microseconds *= 10;
        return n > 0;
    }

private:
    const char* p_;
    const char* e_;
};

bool parseClock(Scan& s, DateTimeParts& out)
{
    if (!s.number(1, 2, out.hour) || !s.take(':') || !s.number(2, 2, out.minute))
        return false;
    if (s.take(':') && !s.number(2, 2, out.second))
        return false;
    if (s.take('.') && !s.fraction(out.microsecond))
        return false;
    return true;
}

}  // namespace

bool parseDate(std::string_view text, DateTimeParts& out, bool withTime)
{
    out = {};
    Scan s(text);
    if (!s.number(4, 4, out.year) || !s.take('-') || !s.number(1, 2, out.month) || !s.take('-') ||
        !s.number(1, 2, out.day))
        return false;
    if (withTime && (s.take(' ') || s.take('T')) && !parseClock(s, out))
        return false;
    return s.atEnd() && validDateParts(out, withTime);
}

bool parseTime(std::string_view text, qint64& microseconds)
{
    Scan s(text);
    const bool negative = s.take('-');
    qint64 hours = 0;
    int minutes = 0;
    int seconds = 0;
    int fraction = 0;
    if (!s.number(1, 6, hours) || !s.take(':') || !s.number(2, 2, minutes) || minutes > 59)
        return false;
    if (s.take(':') && (!s.number(2, 2, seconds) || seconds > 59))
        return false;
    if (s.take('.') && !s.fraction(fraction))
        return false;
    if (!s.atEnd())
        return false;
    const qint64 value = ((hours * 60 + minutes) * 60 + seconds) * 1000000 + fraction;
    microseconds = negative ? -value : value;
    return true;
}

bool isDecimalText(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    int digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    return digits > 0 && i == text.size();
}

bool integerInRange(FieldType type, qint64 value)
{
    switch (type) {
        case FieldType::Int8:
            return value >= -128 && value <= 127;
        case FieldType::Int16:
            return value >= -32768 && value <= 32767;
        case FieldType::Int32:
            return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
        default:
            return true;
    }
}

bool unsignedInRange(FieldType type, quint64 value)
{
    switch (type) {
        case FieldType::UInt8:
            return value <= 0xFF;
        case FieldType::UInt16:
            return value <= 0xFFFF;
        case FieldType::UInt32:
            return value <= 0xFFFFFFFFull;
        default:
            return true;
    }
}

bool validDateParts(const DateTimeParts& p, bool withTime)
{
    if (p.year < 0 || p.year > 9999 || p.month < 0 || p.month > 12 || p.day < 0 || p.day > 31)
        return false;
    if (!withTime)
        return true;
    return p.hour >= 0 && p.hour <= 23 && p.minute >= 0 && p.minute <= 59 && p.second >= 0 &&
           p.second <= 59 && p.microsecond >= 0 && p.microsecond <= 999999;
}

QString dateText(const DateTimeParts& p)
{
    return QString::asprintf("%04d-%02d-%02d", p.year, p.month, p.day);
}

QString dateTimeText(const DateTimeParts& p)
{
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                             p.second) +
           fractionText(p.microsecond);
}

QString timeText(qint64 microseconds)
{
    const bool negative = microseconds < 0;
    // Negated in unsigned arithmetic: the most negative value has no positive twin.
    const quint64 v = negative ? quint64(0) - quint64(microseconds) : quint64(microseconds);
    const quint64 seconds = v / 1000000;
    return QString::asprintf("%s%02llu:%02llu:%02llu", negative ? "-" : "", seconds / 3600, seconds / 60 % 60,
                             seconds % 60) +
           fractionText(int(v % 1000000));
}

CellValue toCell(const FieldDef& field, const QVariant& value)
{
    CellValue cell;
    if (isNullValue(value))
        return cell;
    if (!isTextType(field.type) && field.type != FieldType::Binary && isTextValue(value) &&
        value.toString().trimmed().isEmpty())
        return cell;  // an empty text clears a number or date, as an edit box does
    cell.null = false;
    const FieldType type = field.type;
    switch (type) {
        case FieldType::Int8:
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::Int64:
            if (!asSigned(value, cell.integer) || !integerInRange(type, cell.integer))
                refuse(field, value);
            break;
        case FieldType::UInt8:
        case FieldType::UInt16:
        case FieldType::UInt32:
        case FieldType::UInt64:
            if (!asUnsigned(value, cell.unsignedInteger) || !unsignedInRange(type, cell.unsignedInteger))
                refuse(field, value);
            break;
        case FieldType::Double:
            if (!asReal(value, cell.real))
                refuse(field, value);
            break;
        case FieldType::Decimal:
            if (isTextValue(value)) {
                cell.text = value.toString().trimmed();
                if (!isDecimalText(cell.text.toStdString()))
                    refuse(field, value);
            } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
                const double d = value.toDouble();
                if (!std::isfinite(d))
                    refuse(field, value);
                cell.text = field.scale > 0 ? QString::number(d, 'f', field.scale)
                                            : QString::number(d, 'f', QLocale::FloatingPointShortest);
            } else if (qint64 i = 0; asSigned(value, i)) {
                cell.text = QString::number(i);
            } else if (quint64 u = 0; asUnsigned(value, u)) {
                cell.text = QString::number(u);
            } else {
                refuse(field, value);
            }
            break;
        case FieldType::String:
        case FieldType::Text:
            switch (value.typeId()) {
                case QMetaType::QByteArray:
                    cell.text = QString::fromUtf8(value.toByteArray());
                    break;
                case QMetaType::Double:
                    cell.text = shortest(value.toDouble());
                    break;
                case QMetaType::QDate:
                    cell.text = value.toDate().toString(Qt::ISODate);
                    break;
                case QMetaType::QDateTime:
                    cell.text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                    break;
                default:
                    if (!value.canConvert<QString>())
                        refuse(field, value);
                    cell.text = value.toString();
            }
            break;
        case FieldType::Date:
        case FieldType::DateTime: {
            const bool withTime = type == FieldType::DateTime;
            if (value.typeId() == QMetaType::QDate) {
                if (!value.toDate().isValid())
                    return CellValue{};
                setDate(cell.dateTime, value.toDate());
            } else if (value.typeId() == QMetaType::QDateTime) {
                const QDateTime dt = value.toDateTime();
                if (!dt.isValid())
                    return CellValue{};
                setDate(cell.dateTime, dt.date());
                if (withTime)
                    setTime(cell.dateTime, dt.time());
            } else if (!isTextValue(value) || !parseDate(latin1(value), cell.dateTime, true)) {
                refuse(field, value);
            }
            if (!withTime)
                cell.dateTime = {cell.dateTime.year, cell.dateTime.month, cell.dateTime.day};
            break;
        }
        case FieldType::Time:
            if (value.typeId() == QMetaType::QTime) {
                if (!value.toTime().isValid())
                    return CellValue{};
                cell.integer = qint64(value.toTime().msecsSinceStartOfDay()) * 1000;
            } else if (value.typeId() == QMetaType::QDateTime) {
                cell.integer = qint64(value.toDateTime().time().msecsSinceStartOfDay()) * 1000;
            } else if (!isTextValue(value) || !parseTime(latin1(value), cell.integer)) {
                refuse(field, value);
            }
            break;
        case FieldType::Boolean:
            if (isTextValue(value)) {
                const QString t = value.toString().trimmed().toLower();
                if (t == u"1" || t == u"true" || t == u"t" || t == u"y")
                    cell.integer = 1;
                else if (!(t == u"0" || t == u"false" || t == u"f" || t == u"n"))
                    refuse(field, value);
            } else if (qint64 i = 0; asSigned(value, i)) {
                cell.integer = i != 0 ? 1 : 0;
            } else {
                refuse(field, value);
            }
            break;
        case FieldType::Binary:
            if (value.typeId() == QMetaType::QString)
                cell.bytes = value.toString().toUtf8();
            else if (value.typeId() == QMetaType::QByteArray)
                cell.bytes = value.toByteArray();
            else
                refuse(field, value);
            break;
    }
    return cell;
}

QVariant fromCell(FieldType type, const CellValue& cell)
{
    if (cell.null)
        return {};
    switch (type) {
        case FieldType::Int8:
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::Int64:
            return QVariant(cell.integer);
        case FieldType::UInt8:
        case FieldType::UInt16:
        case FieldType::UInt32:
        case FieldType::UInt64:
            return QVariant(cell.unsignedInteger);
        case FieldType::Double:
            return QVariant(cell.real);
        case FieldType::Decimal:
        case FieldType::String:
        case FieldType::Text:
            return QVariant(cell.text);
        case FieldType::Date: {
            const QDate d(cell.dateTime.year, cell.dateTime.month, cell.dateTime.day);
            return d.isValid() ? QVariant(d) : QVariant(dateText(cell.dateTime));
        }
        case FieldType::DateTime: {
            const DateTimeParts& p = cell.dateTime;
            const QDate d(p.year, p.month, p.day);
            if (!d.isValid())
                return QVariant(dateTimeText(p));
            return QVariant(QDateTime(d, QTime(p.hour, p.minute, p.second, p.microsecond / 1000)));
        }
        case FieldType::Time:
            return QVariant(timeText(cell.integer));
        case FieldType::Boolean:
            return QVariant(cell.integer != 0);
        case FieldType::Binary:
            return QVariant(cell.bytes);
    }
    return {};
}

std::vector<QVariant> fromCells(const std::vector<FieldDef>& fields, const std::vector<CellValue>& cells)
{
    std::vector<QVariant> out;
    out.reserve(cells.size());
    for (std::size_t f = 0; f < cells.size(); ++f)
        out.push_back(fromCell(fields[f].type, cells[f]));
    return out;
}

}  // namespace orvane
