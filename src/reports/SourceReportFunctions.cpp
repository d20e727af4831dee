/*
 * Answers report expressions that read the data source or the print's values. A call is matched by
 * name against a small table whose entries run SQL, or pick a value from the list, and convert the
 * result to the kind the function promises.
 */
#include "reports/SourceReportFunctions.h"

#include "core/source/DataSource.h"

#include <functional>

namespace orvane::reports {

namespace {

// A failed read becomes an invalid QVariant, which the callers' conversions turn into "", 0 or
// 0.0, so the expression still gets a value of its kind.
QVariant firstValue(DataSource& source, const QString& sql)
{
    try {
        return source.sqlData(sql);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

std::optional<QVariant> SourceReportFunctions::call(const QString& name, const QVariantList& args) const
{
    const QString arg = args.isEmpty() ? QString() : args.front().toString();
    using Fn = std::function<QVariant()>;
    const struct {
        const char* name;
        Fn run;
    } table[] = {
        {"HospitalName",
         [&] {
             return QVariant(
                 firstValue(source_, QStringLiteral("select hospitalname from opdconfig")).toString());
         }},
        {"GetSQLStringData", [&] { return QVariant(firstValue(source_, arg).toString()); }},
        {"GetSQLIntegerData", [&] { return QVariant(firstValue(source_, arg).toLongLong()); }},
        {"GetSQLDoubleData", [&] { return QVariant(firstValue(source_, arg).toDouble()); }},
        {"GetUserParameter",
         [&] {
             // Without an argument, index 0 is read; an index outside the list gives "".
             const int i = args.isEmpty() ? 0 : args.front().toInt();
             return QVariant(i >= 0 && i < values_.size() ? values_[i] : QString());
         }},
    };
    for (const auto& row : table) {
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) {
            return row.run();
        }
    }
    // An unmatched name gives nullopt, which tells it apart from a function that returned an empty
    // value.
    return std::nullopt;
}

}  // namespace orvane::reports
