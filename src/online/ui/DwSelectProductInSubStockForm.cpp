/*
 * Lists a department's lots in the base lot picker and searches them again by keyword, with a box
 * that adds the lots that have run out. One record set inside select_ serves the grid for the
 * dialog's whole life, and each search refills it.
 */
#include "online/ui/DwSelectProductInSubStockForm.h"

#include <QCheckBox>

namespace orvane {

DwSelectProductInSubStockForm::DwSelectProductInSubStockForm(DataSource& dw, UiServices& ui,
                                                             qint64 departmentId, QWidget* parent)
    : LotPickerDialog(ui, parent),
      select_(dw),
      departmentId_(departmentId),
      includeEmpty_(new QCheckBox(QStringLiteral("แสดงสินค้าที่หมด"), this))
{
    // The first search runs before build(), so the grid is made over a set that is already filled.
    // The empty keyword and false match the dialog's opening state, with nothing typed and the box
    // unticked.
    select_.search(departmentId_, {}, false);
    build(select_.rows(),
          {GridColumn::rowNumber(),
           GridColumn::field(QStringLiteral("รายการสินค้า"), QStringLiteral("name")).width(40),
           GridColumn::field(QStringLiteral("Lot No"), QStringLiteral("lot_no")),
           GridColumn::field(QStringLiteral("คงเหลือ"), QStringLiteral("qty_balance"))
               .format(QStringLiteral(",0")),
           GridColumn::field(QStringLiteral("หมดอายุ"), QStringLiteral("expire_date")),
           GridColumn::iconWhenY(QStringLiteral("หมดอายุก่อน"), QStringLiteral("first_expiry")),
           GridColumn::field(QStringLiteral("ราคารับ"), QStringLiteral("in_price"))
               .format(QStringLiteral(",0.00;-,0.00")),
           GridColumn::field(QStringLiteral("วันที่รับ"), QStringLiteral("ds_substockin_date")),
           GridColumn::field(QStringLiteral("เอกสาร"), QStringLiteral("ds_doc_no")),
           GridColumn::field(QStringLiteral("ds_substockin_detail_id"),
                             QStringLiteral("ds_substockin_detail_id"))},
          {includeEmpty_}, Close::Rejects);
}

void DwSelectProductInSubStockForm::search()
{
    // Nothing is returned, because the result lands in select_.rows(), the set that build() was
    // given.
    select_.search(departmentId_, keyword(), includeEmpty_->isChecked());
}

}  // namespace orvane
