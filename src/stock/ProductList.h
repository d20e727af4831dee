#pragma once

#include "core/source/DataSource.h"

#include <QDateTime>

#include <optional>

namespace orvane {

// What a main store holds (ProductListForm): the items with card lines in
// the chosen store and their balances (the newest card line of the item
// there), and for the item clicked its stock card, its lot groups and the
// facts of its latest purchase and movements. `source` outlives it; errors
// are DatabaseError.
class ProductList {
public:
    struct Filter {
        qint64 store = 0;
        QString search;          // part of the display name
        bool showEmpty = false;  // "แสดงสินค้าทั้งหมด": also balances of 0 or less
        std::optional<QString> supplier;  // "แสดงเฉพาะผู้จำหน่าย": part of a supplier's name
    };
    // The latest purchase and movements of an item; empty fields when none.
    struct Facts {
        QVariant lastPrice, lastBuy, lastFree, lastSupplier;
        QDateTime lastDate;  // the newest card line (now when none)
        QDateTime longDate;  // the newest card line dated before lastDate's day (now when none)
        qint64 dayDifference = 0;
    };

    explicit ProductList(DataSource& source) : source_(source) {}

    const RecordSet& stores() const { return stores_; }
    QStringList supplierNames() const;
    void readStores();

    // Fields icode, name, balance, supplier_name (of its newest receipt),
    // cost (HIS), in name order. Nothing without a store.
    RecordSet& show(const Filter& filter);
    RecordSet& items() { return items_; }

    // The item's card lines in the store (with the receipt's in_type and
    // the lot's expire_date, key order) and lot groups (by lot key, with
    // the oldest receipt line's date, expiry, cost and type).
    void selectItem(const QString& icode, qint64 store);
    RecordSet& card() { return card_; }
    RecordSet& lots() { return lots_; }
    Facts facts(const QString& icode, const QDateTime& now = QDateTime::currentDateTime()) const;

private:
    DataSource& source_;
    RecordSet stores_;
    RecordSet items_;
    RecordSet card_;
    RecordSet lots_;
};

}  // namespace orvane
