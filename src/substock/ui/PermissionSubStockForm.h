#pragma once

#include "substock/PermissionSubStock.h"
#include "substock/ui/SubStockUi.h"

#include <QWidget>

class QComboBox;

namespace orvane {

class RecordSetGrid;

// Who may issue from which sub-stock: the HIS users on the left, the
// sub-stocks granted to the chosen user on the right; a sub-stock is added
// by name and removed from its row's menu; "บันทึกรายการ" writes and closes.
class PermissionSubStockForm : public QWidget {
    Q_OBJECT
public:
    explicit PermissionSubStockForm(SubStockLinks links, QWidget* parent = nullptr);

    PermissionSubStock& permissions() { return permissions_; }

private:
    void showGranted();

    SubStockLinks links_;
    PermissionSubStock permissions_;
    QComboBox* department_;
    RecordSetGrid* users_;
    RecordSetGrid* granted_;
};

}  // namespace orvane
