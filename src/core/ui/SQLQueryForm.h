#pragma once

#include "core/app/SqlQuery.h"

#include <QWidget>

namespace orvane {

class DataSource;
class SqlQueryPanel;
class UiServices;

// "SQLQueryForm": runs the statements an administrator types on the local
// database and shows the result with editors by field type; results are
// saved and opened as record packet files. Freed when closed.
class SQLQueryForm : public QWidget {
    Q_OBJECT
public:
    // Reads the table list of the local database; throws DatabaseError.
    SQLQueryForm(DataSource& local, UiServices& ui, QWidget* parent = nullptr);

    SqlQueryPanel& panel() const { return *panel_; }
    SqlQuery& query() { return query_; }

private:
    SqlQuery query_;
    SqlQueryPanel* panel_;
};

}  // namespace orvane
