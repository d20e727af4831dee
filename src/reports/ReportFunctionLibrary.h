#pragma once

#include "core/util/DatePattern.h"
#include "reports/ReportFunctions.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orvane {
class DataSource;
class UiServices;
}  // namespace orvane

namespace orvane::reports {

class ReportDialogs;
class ReportRecordSets;

// One report function as the designer's code toolbox lists it.
struct ReportFunctionSignature {
    QString name;
    QString signature;  // "function FormatThaiDate(fFormat:String;fDate:TDateTime): string;"
};

// The 42 report functions of the template code, one set per print path.
// `source` is the print path's database (the local one or the data-centre
// server, `online`); GetSQLSubQueryData always reads `local`. Pipeline
// functions refill the print's record sets and let query failures through;
// every other database read answers its empty value on failure. Arguments
// come by position; var arguments (the dates of GetDateRangeDialog) are
// written back into `args` by callWithArgs.
class ReportFunctionLibrary : public ReportFunctions {
public:
    struct Context {
        DataSource& source;
        DataSource& local;
        UiServices& ui;
        ReportDialogs& dialogs;
        ReportRecordSets& recordSets;
        std::function<QString(int)> userParameter;  // GetUserParameter: line i of the values file
        DateFormatSettings dates;
        bool online = false;
    };

    explicit ReportFunctionLibrary(Context context);

    // In registration order.
    static const std::vector<ReportFunctionSignature>& signatures();

    std::optional<QVariant> call(const QString& name, const QVariantList& args) const override;
    std::optional<QVariant> callWithArgs(const QString& name, QVariantList& args) const override;

    // The age text of GetThaiAge ("2 ปี 3 เดือน", " 3 เดือน", "10 วัน", "แรกเกิด").
    static QString thaiAge(const QDate& a, const QDate& b);

private:
    Context c_;
};

}  // namespace orvane::reports
