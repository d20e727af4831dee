#pragma once

#include "stock/StockInList.h"
#include "stock/ui/StockWindowLinks.h"

#include <QWidget>

namespace orvane {

class BuddhistDateEdit;
class RecordSetGrid;

// "รายการรับเข้า" (a maximised child window): the receipts of a date range
// over a StockInList, their lines, new receipts and returns, added lines,
// the deletion of a line and the lot number correction.
class StockInListForm : public QWidget {
    Q_OBJECT
public:
    explicit StockInListForm(StockWindowLinks links, QWidget* parent = nullptr);

    void showList();
    void openEditor(qint64 receiptId, const QString& type);

private:
    void showLines();
    qint64 currentReceipt() const;
    qint64 currentLine() const;
    void addLines();
    void deleteLine();
    void correctLot();

    StockWindowLinks links_;
    StockInList list_;
    BuddhistDateEdit* from_;
    BuddhistDateEdit* to_;
    RecordSetGrid* receipts_;
    RecordSetGrid* lines_;
};

}  // namespace orvane
