#pragma once

#include "online/DwSubStockOutList.h"

#include <QWidget>

class QComboBox;
class QPushButton;

namespace orvane {

class BuddhistDateEdit;
class DeploymentSettings;
class RecordSetGrid;

// The unit's issues (a maximised child window of the main window) over a
// DwSubStockOutList: dates and department, issues and their lines with
// their deletions and price correction, a new issue and the print. F10
// shows "แสดงทั้งหมด" (every department, after the tool passcode).
class DWSubStockOutForm : public QWidget {
    Q_OBJECT
public:
    struct Links {
        DataSource* dw = nullptr;
        DataSource* local = nullptr;
        SessionState* session = nullptr;
        UiServices* ui = nullptr;
        const DeploymentSettings* deployment = nullptr;  // the tool passcode
    };

    explicit DWSubStockOutForm(Links links, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showList();
    void showLines();
    qint64 currentIssue() const;
    qint64 currentLine() const;
    void addIssue();
    void deleteIssue();
    void deleteLine();
    void correctPrice();
    void showAllDepartments();
    void print();

    Links links_;
    DwSubStockOutList list_;
    BuddhistDateEdit* from_;
    BuddhistDateEdit* to_;
    QComboBox* department_;
    QPushButton* showAll_;
    RecordSetGrid* issues_;
    RecordSetGrid* lines_;
};

}  // namespace orvane
