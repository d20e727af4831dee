/*
 * Turns a variant into report text by trying number, then date, then plain text. The format string
 * decides which route is open, and the value's type decides whether it can be taken. A value that
 * does not fit its format falls through to its own text, while null gives an empty string.
 */
#include "reports/DisplayFormat.h"

#include "core/util/FormatThaiDate.h"
#include "core/util/NumberFormat.h"

#include <QDateTime>
#include <QRegularExpression>

namespace orvane::reports {

namespace {

std::optional<QDateTime> asDateTime(const QVariant& value)
{
    switch (value.metaType().id()) {
        case QMetaType::QDate:
            return QDateTime(value.toDate(), QTime(0, 0));
        case QMetaType::QDateTime:
            return value.toDateTime();
        case QMetaType::QString: {
            static const QRegularExpression iso(
                QStringLiteral(R"(^\d{4}-\d{2}-\d{2}([ T]\d{2}:\d{2}(:\d{2})?)?$)"));
            const QString text = value.toString();
            // Checks the shape before parsing, so other texts are left alone; an impossible day
            // such as 2024-02-31 passes here and is turned down by isValid() below.
            if (!iso.match(text).hasMatch()) {
                return std::nullopt;
            }
            QDateTime dt = QDateTime::fromString(
                text.left(19).replace('T', ' '),
                text.size() > 10 ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
            // "2024-01-31 08:15" has 16 characters and fails the pattern with seconds, so it gets
            // a second try without them.
            if (!dt.isValid() && text.size() == 16) {
                dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
            }
            return dt.isValid() ? std::optional(dt) : std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// Reports whether the value can be read as a number and puts it in out. Texts count too, with
// outer blanks ignored: " 12.5 " gives 12.5, "12 mg" gives false.
bool isNumeric(const QVariant& value, double& out)
{
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            out = value.toDouble();
            return true;
        case QMetaType::QString: {
            bool ok = false;
            out = value.toString().trimmed().toDouble(&ok);
            return ok;
        }
        default:
            return false;
    }
}

}  // namespace

DisplayFormat::DisplayFormat(DateFormatSettings dateSettings) : dates_(std::move(dateSettings)) {}

bool DisplayFormat::isNumberFormat(const QString& format)
{
    return format.contains('0') || format.contains('#');
}

QString DisplayFormat::formatNumber(double value, const QString& format)
{
    return orvane::formatNumber(format, value);
}

QString DisplayFormat::format(const QVariant& value, const QString& format) const
{
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    double number = 0;
    const bool numeric = isNumeric(value, number);
    // Tested before dates, so a format with a 0 or # is never read as a date format. Text that is
    // no number, such as "n/a" under "0.00", is shown unchanged.
    if (!format.isEmpty() && isNumberFormat(format)) {
        return numeric ? formatNumber(number, format) : value.toString();
    }
    const bool wantsDate = format.isEmpty() || format.contains('d', Qt::CaseInsensitive) ||
                           format.contains('y', Qt::CaseInsensitive) ||
                           format.contains('m', Qt::CaseInsensitive) || format.contains('e');
    // A value of a numeric type is kept off the date route: the integer 45000 under "d/m/yyyy"
    // prints as 45000. Numeric text may pass, but asDateTime then rejects it.
    if (wantsDate && !(numeric && value.metaType().id() != QMetaType::QString)) {
        const bool typedDate =
            value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime;
        // Without a format just real date types are converted; the text "2024-01-31" stays as
        // written.
        if (typedDate || !format.isEmpty()) {
            if (const auto dt = asDateTime(value)) {
                try {
                    return FormatThaiDate(format.isEmpty() ? QStringLiteral("d/m/yyyy") : format, *dt,
                                          dates_);
                } catch (const UnsupportedThaiDateFormat&) {
                    return {};
                }
            }
        }
    }
    if (value.metaType().id() == QMetaType::Double) {
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
        return QString::number(number, 'g', 15);
    }
    return value.toString();
}

}  // namespace orvane::reports
