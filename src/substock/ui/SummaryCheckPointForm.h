#pragma once

#include "substock/SummaryCheckPoint.h"
#include "substock/ui/SubStockUi.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace orvane {

class RecordSetGrid;

// The month summaries of the local sub-stock (a maximised child window):
// the months of a year, the lines of the selected month, the selected item's
// receipts, dispensing and months; a month is computed in
// SummaryCheckPointEditForm ("เพิ่มรายการ", "สรุปยอด" after the lock check)
// or at once ("ReCal"), deleted, locked and unlocked from its menu.
class SummaryCheckPointForm : public QWidget {
    Q_OBJECT
public:
    explicit SummaryCheckPointForm(SubStockLinks links, QWidget* parent = nullptr);

    SummaryCheckPoint& browser() { return browser_; }
    RecordSetGrid* monthsGrid() const { return months_; }
    RecordSetGrid* linesGrid() const { return lines_; }
    void showYear(int buddhistYear);
    int currentMonth() const;
    void selectMonth(int row);
    // "เพิ่มรายการ" / "สรุปยอด": the editor on the selected month.
    void openEditor(bool checkLock);
    void recalculate();

private:
    QWidget* buildHistory();
    void showMonths();
    void showLines();
    void showHistory();

    SubStockLinks links_;
    SummaryCheckPoint browser_;
    QComboBox* year_;
    QLineEdit* search_;
    QLabel* month_;
    QCheckBox* onlyEmpty_;
    RecordSetGrid* months_;
    RecordSetGrid* lines_;
    RecordSetGrid* receipts_;
    RecordSetGrid* dispensing_;
    RecordSetGrid* history_;
    QLineEdit* incomeFrom_;
    QLineEdit* incomeTo_;
    QLineEdit* dispensingFrom_;
    QLineEdit* dispensingTo_;
    QComboBox* receiptReports_;
    QComboBox* dispensingReports_;
    QComboBox* historyReports_;
};

}  // namespace orvane
