#pragma once

#include "core/ui/PopupPicker.h"
#include "stock/ProductSubSelect.h"

class QCheckBox;

namespace orvane {

// The sub-stock item picker: a department's items by display name.
class DwProductSubSelectForm : public PopupPicker {
    Q_OBJECT
public:
    DwProductSubSelectForm(DataSource& dw, UiServices& ui, qint64 departmentId, QWidget* parent = nullptr);

    QString icode() const { return chosenKey(); }
    // The display name of the item taken; "" when cancelled.
    QString name() const { return icode().isEmpty() ? QString() : rows().value(u"name").toString(); }

private:
    ProductSubSelect select_;
    qint64 departmentId_;
    QCheckBox* all_ = nullptr;
};

}  // namespace orvane
