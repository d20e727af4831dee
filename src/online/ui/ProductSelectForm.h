#pragma once

#include "core/ui/PopupPicker.h"
#include "online/ProductSelect.h"

class QCheckBox;

namespace orvane {

// The pick list of the local HIS items (s_drugitems).
class ProductSelectForm : public PopupPicker {
    Q_OBJECT
public:
    ProductSelectForm(DataSource& local, UiServices& ui, QWidget* parent = nullptr);

    QString icode() const { return chosenKey(); }
    QString name() const { return icode().isEmpty() ? QString() : rows().value(u"name").toString(); }

private:
    ProductSelect select_;
    QCheckBox* all_ = nullptr;
};

}  // namespace orvane
