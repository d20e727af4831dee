#pragma once

#include "core/data/RecordSet.h"
#include "reports/ParameterEntry.h"
#include "reports/TemplateDocument.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace orvane {
class DataSource;
class UiServices;
}  // namespace orvane

namespace orvane::reports {

// The report designer window's rules over one `reporttemplate` (the local
// database, or the data-centre server when `online`): the report list, the
// parameter entries marked in the SQL, add, import, export, delete, design
// and save. The window holds the widgets; this class holds what they show.
// Working files: the layout file report/report_tmp.rtm and the export files
// under `clientFolder`; HDC-param.txt and HDC-Report.sql in `workFolder`.
// Database errors propagate as DatabaseError. The source and ui must outlive it.
class ReportDesignerEditor {
public:
    ReportDesignerEditor(DataSource& source, UiServices& ui, QDir clientFolder, QDir workFolder, bool online);

    bool online() const { return online_; }

    // The distinct modules of the reports named "CUSTOM..." (local only).
    QStringList modules();
    // The report list: name, sqltext, module. Local: with `all` the names
    // containing the trimmed text, else those beginning "CUSTOM-" + text;
    // a module, when given, must match. Online: the names containing the text.
    const RecordSet& search(const QString& text, const QString& module = {}, bool all = false);
    const RecordSet& reports() const { return reports_; }

    // A report chosen in the list: its name, module, SQL and entries.
    void choose(const QString& name);
    QString chosen() const { return chosen_; }
    QString fileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }
    QString module() const { return module_; }
    void setModule(const QString& module) { module_ = module; }

    // The SQL editor's text; a line break is one character.
    QString sqlText() const { return sql_; }
    void setSqlText(const QString& text) { sql_ = text; }
    // A typed character moves the stored offsets, so the entries go.
    void typed() { params_.clear(); }
    const std::vector<ParameterEntry>& parameters() const { return params_; }
    // "Add to Parameter List" over the selection of the editor's text.
    void addParameter(int start, int length);
    void deleteParameter(int index);
    // The ranges to show in blue, clipped to the text.
    std::vector<std::pair<int, int>> parameterRanges() const;
    QString sqlparam() const { return ParameterEntry::join(params_); }
    // "Line: %3d   Col: %3d" for a caret at `position` of the text.
    QString caretText(int position) const;

    // "View Result": the rows of the editor's text.
    RecordSet viewResult();

    // "เพิ่ม": false (after the message) when the search text is empty.
    bool add(const QString& searchText);
    // "นำเข้า": true when a row was added.
    bool importFile();
    // "ลบ": true when the chosen report was deleted after confirmation.
    bool removeChosen();
    // "ส่งออก": the file written, empty when nothing is chosen.
    QString exportChosen();

    // "Design ": false (after the message) without parameters. Otherwise
    // writes the values file, loads the chosen report's layout (a blank page
    // when it has none) and runs the SQL; the designer then edits document()
    // over designRows(), and finishDesign() writes the layout file.
    bool beginDesign();
    TemplateDocument& document() { return document_; }
    const RecordSet& designRows() const { return designRows_; }
    QStringList parameterValues() const;
    void finishDesign();
    bool saveEnabled() const { return saveEnabled_; }

    // "Save": true when the row was written (the window then closes).
    bool save();

    QString layoutPath() const;
    static ReportTemplate blankTemplate(const QString& name);

private:
    void writeLayoutFile(const QByteArray& bytes) const;
    QByteArray readLayoutFile() const;

    DataSource& source_;
    UiServices& ui_;
    QDir client_;
    QDir work_;
    bool online_;
    RecordSet reports_;
    QString chosen_;
    QString fileName_;
    QString module_;
    QString sql_;
    std::vector<ParameterEntry> params_;
    TemplateDocument document_;
    RecordSet designRows_;
    bool saveEnabled_ = false;
};

}  // namespace orvane::reports
