#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvane {
class DataSource;
}

namespace orvane::reports {

// One row of `reporttemplate`: the template (this engine's format, see
// ReportTemplateFormat), the SQL that feeds the "DBPipeline", its parameter
// entries, the script run before printing and the report's module.
struct StoredReport {
    QString name;
    QByteArray templateText;
    QString sqltext;
    QString sqlparam;
    QString script;
    QByteArray scriptDfm;
    QString module;

    // The row whose name equals `name`; nullopt when there is none.
    // Database errors propagate as DatabaseError.
    static std::optional<StoredReport> load(DataSource& source, const QString& name);
    // Writes the row, replacing a row of the same name.
    void save(DataSource& source) const;
};

}  // namespace orvane::reports
