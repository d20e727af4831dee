#pragma once

#include "stock/StockOutList.h"
#include "stock/ui/StockWindowLinks.h"

#include <QWidget>

class QCheckBox;

namespace orvane {

class BuddhistDateEdit;
class RecordSetGrid;

// "จ่ายสินค้าออก" (a maximised child window): the issues of the main stores
// over a StockOutList, their lines, a new issue, added lines, the print,
// the deletion of a line and the lot number correction.
class StockOutForm : public QWidget {
    Q_OBJECT
public:
    explicit StockOutForm(StockWindowLinks links, QWidget* parent = nullptr);

    void showList();

private:
    void showLines();
    qint64 currentIssue() const;
    qint64 currentLine() const;
    void openEditor(qint64 issueId);
    void addLines();
    void deleteLine();
    void correctLot();
    void print();

    StockWindowLinks links_;
    StockOutList list_;
    BuddhistDateEdit* from_;
    BuddhistDateEdit* to_;
    QCheckBox* allWaiting_;
    RecordSetGrid* issues_;
    RecordSetGrid* lines_;
};

}  // namespace orvane
