#pragma once

#include "online/DwSqlQuery.h"

#include <QDialog>

class QComboBox;

namespace orvane {

class DataSource;
class SqlQueryPanel;
class UiServices;

// "DwSQLQueryForm": SELECT statements on a chosen database of the data
// centre, on a data-centre session of the window's own (its "use" moves
// nothing else). Results are saved and opened as record packet files and
// exported to a spreadsheet from the grid's pop-up menu.
class DwSQLQueryForm : public QDialog {
    Q_OBJECT
public:
    // Reads the database list; throws DatabaseError.
    DwSQLQueryForm(std::shared_ptr<DataSource> session, UiServices& ui, QWidget* parent = nullptr);

    DwSqlQuery& tool() { return tool_; }
    SqlQueryPanel& panel() const { return *panel_; }
    QComboBox* databaseBox() const { return databases_; }

private:
    void chooseDatabase(const QString& name);
    void exportResult();

    UiServices& ui_;
    DwSqlQuery tool_;
    SqlQueryPanel* panel_;
    QComboBox* databases_;
};

}  // namespace orvane
