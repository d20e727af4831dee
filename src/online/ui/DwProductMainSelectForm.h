#pragma once

#include "core/ui/PopupPicker.h"
#include "online/DwProductMainSelect.h"

class QCheckBox;

namespace orvane {

// The store item picker: a hospital store's items by display name or drug
// plan name. "หน่วยงาน รพสต." is set by the caller and read-only.
class DwProductMainSelectForm : public PopupPicker {
    Q_OBJECT
public:
    DwProductMainSelectForm(DataSource& dw, UiServices& ui, qint64 warehouseId, bool showSub, bool isPcu,
                            QWidget* parent = nullptr);

    QString icode() const { return chosenKey(); }
    // The display name of the row taken; "" when cancelled.
    QString name() const;

private:
    RecordSet find(const QString& text);

    DwProductMainSelect select_;
    DwProductMainSelect::Options options_;
    QCheckBox* all_ = nullptr;
};

}  // namespace orvane
