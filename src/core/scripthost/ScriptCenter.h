#pragma once

#include "core/data/FieldType.h"
#include "core/data/RecordSet.h"

#include <QString>
#include <QStringList>

namespace orvane {

class DataSource;
class UiServices;

// The script centre: a library of SQL scripts kept on the data-centre
// server (table cup_script: module = group, name = shown, sql = text) and
// runs of a script on the local database. Sources and UiServices are
// borrowed; `library` may be null when the data-centre server is not
// reachable, which leaves the library empty.
class ScriptCenter {
public:
    // How the result grid edits a column, by the field's type.
    enum class Editor { Text, Spin, Check, Currency, Date, Time, DateTime, Picture, Memo };

    ScriptCenter(DataSource& local, DataSource* library, UiServices& ui,
                 QString libraryTable = QStringLiteral("cup_db.cup_script"));

    // The distinct groups of the library; empty when it cannot be read.
    QStringList groups();
    // The scripts whose group contains the text: fields module, name, sql.
    // A failure shows the server's message and leaves the list empty.
    const RecordSet& findScripts(const QString& groupText);
    const RecordSet& scripts() const { return scripts_; }
    // The sql of the listed script at row; empty for a row out of range.
    QString scriptText(int row) const;

    // RUN: the rows of the statement on the local database. EXEC: the
    // statement runs and the result is left empty. A failure shows the
    // server's message (the result is then empty) and gives false.
    bool run(const QString& sql);
    bool exec(const QString& sql);
    const RecordSet& result() const { return result_; }

    static Editor editorFor(FieldType type);
    // Columns wider than 200 become 175; narrower than 30 become 30.
    static int clampedColumnWidth(int width);

private:
    bool query(const QString& sql, bool keepRows);

    DataSource& local_;
    DataSource* library_;
    UiServices& ui_;
    QString libraryTable_;
    RecordSet scripts_;
    RecordSet result_;
};

}  // namespace orvane
