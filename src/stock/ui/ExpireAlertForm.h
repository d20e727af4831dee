#pragma once

#include "stock/ExpireAlert.h"

#include <QWidget>

class QSpinBox;

namespace orvane {

class RecordSetGrid;
class UiServices;

// "สินค้าหมด" (the expiry alert): one row per item with lots about to
// expire or expired, within the months given; "ดู" shows the item's lots.
class ExpireAlertForm : public QWidget {
    Q_OBJECT
public:
    ExpireAlertForm(DataSource& source, UiServices& ui, int months, QWidget* parent = nullptr);

    void showList();
    void showLots();
    RecordSet& items() { return items_; }
    RecordSet& lots() { return lots_; }

private:
    ExpireAlert alert_;
    RecordSet items_;
    RecordSet lots_;
    QSpinBox* months_;
    RecordSetGrid* itemsGrid_;
    RecordSetGrid* lotsGrid_;
};

}  // namespace orvane
