#pragma once

#include "online/DwSubStockInList.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace orvane {

class BuddhistDateEdit;
class RecordSetGrid;

// The hospital's issues waiting for the unit (a maximised child window of
// the main window) over a DwSubStockInList: search, issues and their lines,
// and the buttons that receive an issue and print it.
class DwSubStockInListForm : public QWidget {
    Q_OBJECT
public:
    struct Links {
        DataSource* dw = nullptr;     // the data-centre source
        DataSource* local = nullptr;  // the unit's database
        SessionState* session = nullptr;
        UiServices* ui = nullptr;
    };

    explicit DwSubStockInListForm(Links links, QWidget* parent = nullptr);

private:
    void showList();
    void showLines();
    void receive();
    void print(const QString& report, bool withStore);
    int currentRow() const;

    Links links_;
    DwSubStockInList list_;
    BuddhistDateEdit* from_;
    BuddhistDateEdit* to_;
    QCheckBox* waiting_;
    QLineEdit* keyword_;
    QComboBox* department_;
    RecordSetGrid* issues_;
    RecordSetGrid* lines_;
};

}  // namespace orvane
