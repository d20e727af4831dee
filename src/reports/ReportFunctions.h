#pragma once

#include "core/util/DatePattern.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace orvane::reports {

// Functions that expressions call by name. The layout engine asks the print's
// functions first (the report functions of the local or the online path),
// then the standard ones.
class ReportFunctions {
public:
    virtual ~ReportFunctions() = default;
    // std::nullopt when this set has no function of that name.
    virtual std::optional<QVariant> call(const QString& name, const QVariantList& args) const = 0;
    // call() for a function with var arguments (GetDateRangeDialog's dates):
    // the values it gives them are left in `args`.
    virtual std::optional<QVariant> callWithArgs(const QString& name, QVariantList& args) const
    {
        return call(name, args);
    }
};

// The functions every report has, without a database: ThaiMoney(amount),
// FormatThaiDate(format, date), ReplaceStr(s, search, replacement),
// Trim(s), Upper(s).
class StandardReportFunctions : public ReportFunctions {
public:
    explicit StandardReportFunctions(DateFormatSettings dates) : dates_(std::move(dates)) {}
    std::optional<QVariant> call(const QString& name, const QVariantList& args) const override;

private:
    DateFormatSettings dates_;
};

}  // namespace orvane::reports
