/*
 * Offers the lots of one fixed store for picking, on top of the shared LotPickerDialog. The
 * constructor runs a first query and passes the records, the columns and two extra check boxes to
 * build. Later queries go through the search override, which combines the dialog's keyword with
 * the state of those boxes.
 */
#include "stock/ui/SelectProductInStockForm.h"

#include <QCheckBox>

namespace orvane {

SelectProductInStockForm::SelectProductInStockForm(DataSource& source, UiServices& ui, qint64 store,
                                                   QWidget* parent)
    : LotPickerDialog(ui, parent),
      select_(source),
      store_(store),
      outStock_(new QCheckBox(QStringLiteral("แสดงรายการที่หมด"), this)),
      cancelled_(new QCheckBox(QStringLiteral("แสดงรายการทั้งหมดรวมยกเลิก"), this))
{
    // Runs before build so that the picker opens with rows. The two false values match the boxes,
    // which start clear.
    select_.search(store_, {}, false, false);
    const QString money = QStringLiteral(",0.00;-,0.00");
    // The lot id column is hidden, yet StockAdjustForm reads that field from the picked row.
    build(
        select_.rows(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการสินค้า"), QStringLiteral("name")).width(40),
         GridColumn::field(QStringLiteral("Lot No"), QStringLiteral("lot_no")),
         GridColumn::field(QStringLiteral("คงเหลือ"), QStringLiteral("qty_balance"))
             .format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("เหลือรวม"), QStringLiteral("balance")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("ราคาครั้งหลังสุด"), QStringLiteral("last_price")).format(money),
         GridColumn::field(QStringLiteral("หมดอายุ"), QStringLiteral("expire_date")),
         GridColumn::iconWhenY(QStringLiteral("หมดอายุก่อน"), QStringLiteral("first_expiry")),
         GridColumn::field(QString(), QStringLiteral("ds_stockin_detail_id")).hidden()},
        {outStock_, cancelled_}, Close::Accepts);
}

// The check box itself holds this setting; search reads it when it runs.
void SelectProductInStockForm::setIncludeEmpty(bool on)
{
    outStock_->setChecked(on);
}

void SelectProductInStockForm::search()
{
    select_.search(store_, keyword(), outStock_->isChecked(), cancelled_->isChecked());
}

}  // namespace orvane
