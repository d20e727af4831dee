#pragma once

#include "substock/SubStockOutList.h"
#include "substock/ui/SubStockUi.h"

#include <QWidget>

namespace orvane {

class BuddhistDateEdit;
class RecordSetGrid;

// The issues out of the local sub-stocks (a maximised child window): the
// issues of a date range over the lines of the selected one; a new issue
// through SubStockOutEditForm; "ลบรายการนี้" on a line.
class SubStockOutForm : public QWidget {
    Q_OBJECT
public:
    explicit SubStockOutForm(SubStockLinks links, QWidget* parent = nullptr);

    SubStockOutList& list() { return list_; }
    void showList();

private:
    void showLines();

    SubStockLinks links_;
    SubStockOutList list_;
    BuddhistDateEdit* from_;
    BuddhistDateEdit* to_;
    RecordSetGrid* issues_;
    RecordSetGrid* lines_;
};

}  // namespace orvane
