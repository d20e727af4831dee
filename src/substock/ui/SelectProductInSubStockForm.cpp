/*
 * Lists the lots that one department's sub-stock holds and lets a row be picked, rerunning the
 * query through select_ whenever the base dialog calls search() with a new keyword. The grid is
 * built once over select_.rows() and stays bound to that record set.
 */
#include "substock/ui/SelectProductInSubStockForm.h"

namespace orvane {

SelectProductInSubStockForm::SelectProductInSubStockForm(DataSource& source, UiServices& ui,
                                                         qint64 departmentId, QWidget* parent)
    : LotPickerDialog(ui, parent), select_(source), departmentId_(departmentId)
{
    // The empty keyword loads the unfiltered list first, so the grid built next has rows before
    // anything is typed.
    select_.search(departmentId_, {});
    build(select_.rows(),
          {GridColumn::rowNumber(),
           GridColumn::field(QStringLiteral("รายการสินค้า"), QStringLiteral("name")).width(40),
           GridColumn::field(QStringLiteral("Lot No"), QStringLiteral("lot_no")),
           GridColumn::field(QStringLiteral("คงเหลือ"), QStringLiteral("qty_balance"))
               .format(QStringLiteral(",0")),
           GridColumn::field(QStringLiteral("ราคาครั้งหลังสุด"), QStringLiteral("last_price"))
               .format(QStringLiteral(",0.00;-,0.00")),
           GridColumn::field(QStringLiteral("หมดอายุ"), QStringLiteral("expire_date")),
           GridColumn::field(QStringLiteral("ds_stockin_detail_id"), QStringLiteral("ds_stockin_detail_id"))
               .hidden()},
          {}, Close::Rejects);
}

void SelectProductInSubStockForm::search()
{
    select_.search(departmentId_, keyword());
}

}  // namespace orvane
