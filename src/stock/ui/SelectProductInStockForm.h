#pragma once

#include "core/ui/LotPickerDialog.h"
#include "stock/SelectProductInStock.h"

namespace orvane {

// The lot picker of a main store over a SelectProductInStock, with the boxes
// "แสดงรายการที่หมด" and "แสดงรายการทั้งหมดรวมยกเลิก". "ปิด" accepts too: the
// caller takes the current row however the picker closes.
class SelectProductInStockForm : public LotPickerDialog {
    Q_OBJECT
public:
    SelectProductInStockForm(DataSource& source, UiServices& ui, qint64 store, QWidget* parent = nullptr);

    void setIncludeEmpty(bool on);

private:
    void search() override;

    SelectProductInStock select_;
    qint64 store_;
    QCheckBox* outStock_;
    QCheckBox* cancelled_;
};

}  // namespace orvane
