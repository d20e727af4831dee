#pragma once

#include "core/ui/PopupPicker.h"
#include "stock/ProductSubSelect.h"

class QCheckBox;

namespace orvane {

// The item picker of a local receipt: the sub-stock's items by display
// name. "แสดงเฉพาะใน HOSxP" is shown and changes nothing; `showSub` also
// lists the sub-items.
class ProductSubSelectForm : public PopupPicker {
    Q_OBJECT
public:
    ProductSubSelectForm(DataSource& source, UiServices& ui, bool showSub = false, QWidget* parent = nullptr);

    QString icode() const { return chosenKey(); }
    // The display name of the item taken; "" when cancelled.
    QString name() const { return icode().isEmpty() ? QString() : rows().value(u"name").toString(); }

private:
    ProductSubSelect select_;
    bool showSub_;
    QCheckBox* all_ = nullptr;
};

}  // namespace orvane
