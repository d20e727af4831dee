#pragma once

#include "online/DwSummaryCheckPoint.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace orvane {

class DeploymentSettings;
class RecordSetGrid;

// The online summary browser (a maximised child window): a department's
// months of a fiscal year, the lines of a month per item and per receipt
// line, an item's history, the computations of a month (each through
// DwSummaryCheckPointEditForm), lock, unlock, deletion, prints and exports.
// F10 shows "แสดงทั้งหมด".
class DwSummaryCheckPointForm : public QWidget {
    Q_OBJECT
public:
    struct Links {
        DataSource* dw = nullptr;
        DataSource* local = nullptr;
        SessionState* session = nullptr;
        UiServices* ui = nullptr;
        const DeploymentSettings* deployment = nullptr;
        bool isAdmin = false;
    };

    explicit DwSummaryCheckPointForm(Links links, QWidget* parent = nullptr);

    DwSummaryCheckPoint& browser() { return browser_; }
    // Chooses the fiscal year in "สรุปยอด ณ ปี" and shows it.
    void showYear(int fiscalYear);
    // The month row shown and selected.
    int currentMonth() const;
    void selectMonth(int row);
    // Opens the computation window of the month, as the commands do.
    void compute(const QString& icode, bool beginStock);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildSummaryTabs();
    QWidget* buildHistoryTabs();
    void showMonths();
    void showLines();
    void showHistory(RecordSetGrid* grid);
    void printLines();
    void printHistory(const QString& report, const QStringList& values, bool local, const RecordSet& rows);
    void exportRows(const RecordSet& rows);
    QString currentLotItem() const;

    Links links_;
    DwSummaryCheckPoint browser_;
    QComboBox* year_;
    QComboBox* department_;
    QPushButton* showAll_;
    QLineEdit* search_;
    QLabel* month_;
    QCheckBox* onlyEmpty_;
    QComboBox* group_;
    RecordSetGrid* months_;
    RecordSetGrid* perItem_;
    RecordSetGrid* perLot_;
    RecordSetGrid* receipts_;
    RecordSetGrid* patients_;
    RecordSetGrid* issues_;
    RecordSetGrid* movement_;
    RecordSetGrid* actions_;
    QComboBox* receiptReports_;
    QComboBox* patientReports_;
    QComboBox* movementReports_;
};

}  // namespace orvane
