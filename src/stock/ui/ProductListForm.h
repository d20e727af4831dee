#pragma once

#include "stock/ProductList.h"
#include "stock/ui/StockWindowLinks.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace orvane {

class LookupCombo;
class RecordSetGrid;

// "รายการสินค้าในคลัง" (a maximised child window) over a ProductList: the
// store's items with balances; for the item clicked its stock card (with
// "ปรับยอดคลังย่อย" opening the adjustment of the line's lot), its lots and
// the facts of its latest purchase; the HIS cost update and the repair of
// lot balances.
class ProductListForm : public QWidget {
    Q_OBJECT
public:
    explicit ProductListForm(StockWindowLinks links, QWidget* parent = nullptr);

    void showList();
    void showItem();
    void adjustLot();

private:
    StockWindowLinks links_;
    ProductList list_;
    LookupCombo* store_;
    QLineEdit* search_;
    QCheckBox* showEmpty_;
    QCheckBox* bySupplier_;
    QComboBox* supplier_;
    RecordSetGrid* items_;
    RecordSetGrid* card_;
    RecordSetGrid* lots_;
    QLineEdit* lastPrice_;
    QLineEdit* lastBuy_;
    QLineEdit* lastFree_;
    QLineEdit* lastSupplier_;
    QLineEdit* lastDate_;
    QLineEdit* longDate_;
    QLineEdit* days_;
};

}  // namespace orvane
