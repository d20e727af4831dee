#pragma once

#include "core/data/RecordSet.h"

#include <QString>
#include <QStringList>

namespace orvane {
class DataSource;
}

namespace orvane::reports {

// The report list behind ReportForm and DwReportForm: the stored reports a
// user may print, by name and module. Online, the list holds only the
// reports of the module "คลังย่อย". The source must outlive the list.
class ReportList {
public:
    static const QString kOnlineModule;  // "คลังย่อย"

    ReportList(DataSource& source, bool online) : source_(source), online_(online) {}

    // The modules of the "CUSTOM-DS..." reports, for the "Module" combo.
    QStringList modules();
    // The reports named "CUSTOM-" + the trimmed text + anything, of the
    // module `module` when one is given (a LIKE pattern, as typed); fields
    // name, sqltext, module, by name.
    const RecordSet& search(const QString& text, const QString& module);
    RecordSet& reports() { return reports_; }
    // The name on the given row; empty for a row out of range.
    QString nameAt(int row) const;

private:
    DataSource& source_;
    bool online_;
    RecordSet reports_;
};

}  // namespace orvane::reports
