#pragma once

#include "substock/ProductSubList.h"
#include "substock/ui/SubStockUi.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace orvane {

class RecordSetGrid;

// The product list of the local sub-stock (a maximised child window): the
// drugs with their month figures over the selected drug's card; from here a
// lot is adjusted (SubStockAdjustForm) and the month's dispensing is shown
// lot by lot (OutStockHOSxPForm).
class ProductSubListForm : public QWidget {
    Q_OBJECT
public:
    explicit ProductSubListForm(SubStockLinks links, QWidget* parent = nullptr);

    ProductSubList& list() { return list_; }
    RecordSetGrid* items() const { return items_; }
    void showList();
    void showCard();
    // "ปรับยอดคลังย่อย": the selected card line's lot.
    void adjustLot();
    // The allocation view of the selected item.
    void showAllocation();

private:
    void chooseMonth();
    QString currentIcode() const;

    SubStockLinks links_;
    ProductSubList list_;
    QLineEdit* search_;
    QComboBox* month_;
    QComboBox* year_;
    QLineEdit* from_;
    QLineEdit* to_;
    RecordSetGrid* items_;
    RecordSetGrid* card_;
};

}  // namespace orvane
