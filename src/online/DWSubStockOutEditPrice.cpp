/*
 * Loads one issue line into line_, changes its out_price there, and writes to the database only in
 * save().
 */
#include "online/DWSubStockOutEditPrice.h"

namespace orvane {

void DWSubStockOutEditPrice::open(qint64 lineId)
{
    line_ = dw_.getDataSet(
        QStringLiteral("select * from ds_substockout_detail where ds_substockout_detail_id=?"), {lineId});
    line_.first();
}

void DWSubStockOutEditPrice::setPrice(double price)
{
    if (line_.isEmpty())
        return;
    // A line already being edited is not put into edit mode again, so the price can be set
    // repeatedly before saving.
    if (line_.state() == RecordSet::State::Browse)
        line_.edit();
    line_.setValue(u"out_price", price);
}

void DWSubStockOutEditPrice::takeReceiptPrice()
{
    if (line_.isEmpty())
        return;
    const QVariant price =
        dw_.sqlData(QStringLiteral("select in_price from ds_substockin_detail where icode=?"
                                   " and lot_no=? order by ds_substockin_detail_id desc limit 1"),
                    {line_.value(u"icode"), line_.value(u"lot_no")});
    setPrice(price.isValid() && !price.isNull() ? price.toDouble() : 0.0);
}

void DWSubStockOutEditPrice::save()
{
    line_.post();
    if (line_.changeCount() == 0)
        return;
    Transaction tx(dw_);
    dw_.updateDeltas({{line_.changeLog(), QStringLiteral("select * from ds_substockout_detail")}});
    tx.commit();
    // Comes after the commit, so that changes are still in the log if the write fails.
    line_.mergeChangeLog();
}

}  // namespace orvane
