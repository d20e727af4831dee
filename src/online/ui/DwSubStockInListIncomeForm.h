#pragma once

#include "online/DwSubStockInListIncome.h"

#include <QWidget>

class QLineEdit;

namespace orvane {

class BuddhistDateEdit;
class RecordSetGrid;

// Every receipt of the unit (a maximised child window of the main window)
// over a DwSubStockInListIncome: search, receipts and their lines, a new
// other receipt, the price correction and deletion of a receipt, the
// spreadsheet export of the lines.
class DwSubStockInListIncomeForm : public QWidget {
    Q_OBJECT
public:
    struct Links {
        DataSource* dw = nullptr;
        SessionState* session = nullptr;
        UiServices* ui = nullptr;
    };

    explicit DwSubStockInListIncomeForm(Links links, QWidget* parent = nullptr);

private:
    void showList();
    void showLines();
    qint64 currentReceipt() const;
    void addReceipt();
    void deleteReceipt();
    void correctPrices();
    void exportLines();

    Links links_;
    DwSubStockInListIncome list_;
    BuddhistDateEdit* from_;
    BuddhistDateEdit* to_;
    QLineEdit* keyword_;
    RecordSetGrid* receipts_;
    RecordSetGrid* lines_;
};

}  // namespace orvane
