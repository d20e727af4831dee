/*
 * Answers the functions that need no database by comparing the name with a small table and running
 * the matching row on the positional arguments. Values are read through arg() and toDateTime(), so
 * a missing argument becomes an empty or zero value rather than an error.
 */
#include "reports/ReportFunctions.h"

#include "core/util/FormatThaiDate.h"
#include "core/util/ThaiBahtText.h"

#include <QDateTime>

#include <functional>

namespace orvane::reports {

namespace {

QVariant arg(const QVariantList& args, int i)
{
    return i < args.size() ? args[i] : QVariant();
}

QDateTime toDateTime(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate) {
        return QDateTime(v.toDate(), QTime(0, 0));
    }
    if (v.metaType().id() == QMetaType::QDateTime) {
        return v.toDateTime();
    }
    // '2024-05-01 08:30:00' fits the first pattern; '2024-05-01' fails it and is read as midnight
    // of that day. Other text gives an invalid value.
    const QString text = v.toString();
    QDateTime dt = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dt.isValid()
               ? dt
               : QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
}

}  // namespace

std::optional<QVariant> StandardReportFunctions::call(const QString& name, const QVariantList& args) const
{
    using Fn = std::function<QVariant(const QVariantList&)>;
    // Local to the call, since the FormatThaiDate row captures this to reach dates_.
    const struct {
        const char* name;
        Fn run;
    } table[] = {
        {"ThaiMoney", [](const QVariantList& a) { return QVariant(ThaiBahtText(arg(a, 0).toDouble())); }},
        {"FormatThaiDate",
         [this](const QVariantList& a) {
             const QDateTime dt = toDateTime(arg(a, 1));
             // A missing date prints as nothing, and so does a text that cannot be read as one.
             if (!dt.isValid()) {
                 return QVariant(QString());
             }
             try {
                 return QVariant(FormatThaiDate(arg(a, 0).toString(), dt, dates_));
             } catch (const UnsupportedThaiDateFormat&) {
                 return QVariant(QString());
             }
         }},
        {"ReplaceStr",
         [](const QVariantList& a) {
             // An empty search text leaves the string alone; QString::replace would otherwise
             // insert the replacement between its characters.
             const QString search = arg(a, 1).toString();
             QString s = arg(a, 0).toString();
             return QVariant(search.isEmpty() ? s : s.replace(search, arg(a, 2).toString()));
         }},
        {"Trim", [](const QVariantList& a) { return QVariant(arg(a, 0).toString().trimmed()); }},
        {"Upper", [](const QVariantList& a) { return QVariant(arg(a, 0).toString().toUpper()); }},
    };
    for (const auto& row : table) {
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) {
            return row.run(args);
        }
    }
    return std::nullopt;
}

}  // namespace orvane::reports
