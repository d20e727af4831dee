#pragma once

#include "online/DwPrList.h"

#include <QWidget>

#include <functional>

class QComboBox;

namespace orvane {

class BuddhistDateEdit;
class RecordSetGrid;
class ScriptRunner;

// The requisition list window (a maximised child window of the main
// window) over a DwPrList: dates, department, requisitions and their lines,
// and the buttons that open the editor and print.
class DwPrListForm : public QWidget {
    Q_OBJECT
public:
    struct Links {
        DataSource* dw = nullptr;     // the data-centre source
        DataSource* local = nullptr;  // the unit's database (items, stored reports)
        SessionState* session = nullptr;
        UiServices* ui = nullptr;
        std::function<void()> reconnect;     // connects the data centre again
        ScriptRunner* scriptHost = nullptr;  // the run's; prints keep one of their own without it
        QString departmentLabel;             // the main window's department text
    };

    explicit DwPrListForm(Links links, QWidget* parent = nullptr);

private:
    void showList();
    void showLines();
    void addRequisition();
    void editRequisition();
    void print();
    qint64 currentId() const;

    Links links_;
    DwPrList list_;
    BuddhistDateEdit* from_;
    BuddhistDateEdit* to_;
    QComboBox* department_;
    RecordSetGrid* requisitions_;
    RecordSetGrid* lines_;
};

}  // namespace orvane
