#pragma once

#include "core/data/RecordSet.h"

#include <QString>
#include <QStringList>

namespace orvane {

class DataSource;
class UiServices;

// The work of the SQL query windows over one data source, without widgets:
// the table list, RUN with its automatic limit, and results kept in files as
// record packets. The result record set lives as long as this object.
class SqlQuery {
public:
    enum class Statements {
        Any,        // the local window runs whatever the user typed
        SelectOnly  // the data-centre tool sends only SELECT statements
    };
    static const QString kNotAllowed;  // "Command Not Allow In DW Mode"
    static const QString kFileFilter;  // ".cds" first, ".xml" offered too

    SqlQuery(DataSource& source, UiServices& ui, Statements allowed = Statements::Any);

    // The first column of "SHOW TABLES " on the source's current database.
    QStringList tables();
    // "select * from " followed by the table name.
    static QString tableStatement(const QString& table);

    // The statement as RUN sends it: one that begins with SELECT (blanks and
    // letter case aside) and has no LIMIT clause of its own gets " limit 100"
    // when autoLimit is on; the limit goes before a closing semicolon.
    static QString withAutoLimit(const QString& statement, bool autoLimit);
    static bool isSelect(const QString& statement);

    // RUN: `statement` becomes the text to send (the editor shows it), before
    // anything is sent.
    // Returns false, having told the user, when the statement is refused. A
    // database error propagates (DatabaseError) and leaves the result as it
    // was.
    bool run(QString& statement, bool autoLimit);

    // SAVE / OPEN through the file dialog; false when it was cancelled. A
    // name without a suffix is saved as ".cds". Throws PacketError.
    bool save();
    bool open();

    RecordSet& result() { return result_; }

private:
    DataSource& source_;
    UiServices& ui_;
    Statements allowed_;
    RecordSet result_;
};

}  // namespace orvane
