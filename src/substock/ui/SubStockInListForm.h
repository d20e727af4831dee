#pragma once

#include "substock/SubStockInList.h"
#include "substock/ui/SubStockUi.h"

#include <QWidget>

class QComboBox;

namespace orvane {

class BuddhistDateEdit;
class RecordSetGrid;

// The receipts of the local sub-stock (a maximised child window): the
// receipts of a date range over the lines of the selected one; adding,
// editing (SubStockInEditForm), deleting an empty receipt, printing and the
// lines to a spreadsheet.
class SubStockInListForm : public QWidget {
    Q_OBJECT
public:
    explicit SubStockInListForm(SubStockLinks links, QWidget* parent = nullptr);

    SubStockInList& list() { return list_; }
    void showList();
    // "แก้ไข" on the selected receipt (0: "เพิ่มรายการ").
    void edit(qint64 receiptId);

private:
    int currentRow() const;
    qint64 currentId() const;
    void showLines();

    SubStockLinks links_;
    SubStockInList list_;
    BuddhistDateEdit* from_;
    BuddhistDateEdit* to_;
    QComboBox* reports_;
    RecordSetGrid* receipts_;
    RecordSetGrid* lines_;
};

}  // namespace orvane
