/*
 * Loads one lot's balance in a sub-stock, takes a new balance or derives it from a count, and
 * posts it as an adjustment. open() has to return true first, because save() posts with the lot
 * and sub-stock stored there. What is posted is the target balance, not the difference.
 */
#include "substock/SubStockAdjust.h"

#include "stock/StockCardPosting.h"

namespace orvane {

SubStockAdjust::SubStockAdjust(DataSource& source, const SessionState& session, UiServices& ui)
    : source_(source), session_(session), ui_(ui)
{}

bool SubStockAdjust::open(qint64 lotId, qint64 departmentId, const QDateTime& now)
{
    lotId_ = lotId;
    departmentId_ = departmentId;
    when_ = now;
    lotLines_ =
        source_.getDataSet(QStringLiteral("select * from ds_substockcard where ds_stockin_detail_id=? "
                                          "and department_id=? order by ds_substockcard_id"),
                           {lotId, departmentId});
    if (lotLines_.isEmpty())
        return false;
    lotLines_.last();
    icode_ = lotLines_.value(u"icode").toString();
    lotNo_ = lotLines_.value(u"lot_no").toString();
    lotBalance_ = int(lotLines_.value(u"balance_bylot").toLongLong());
    // Taken from the item's newest card line in this sub-stock, whichever lot that line belongs
    // to.
    itemBalance_ = int(source_.sqlInteger(
        QStringLiteral("select ifnull((select balance from ds_substockcard where icode=? and department_id=? "
                       "order by ds_substockcard_id desc limit 1),0)"),
        {icode_, departmentId}));
    // Both start at the lot's balance, so the difference is 0 until something is entered.
    newBalance_ = lotBalance_;
    trueStock_ = lotBalance_;
    return true;
}

void SubStockAdjust::setTrueStock(int counted)
{
    trueStock_ = counted;
    // A lot balance of 12 and a count of 9 give a difference of -3 and a new balance of 9.
    newBalance_ = lotBalance_ + adjustValue();
}

bool SubStockAdjust::save()
{
    if (newBalance_ < 0) {
        ui_.message(StockCardPosting::kNegativeAdjustmentMessage);
        return false;
    }
    StockCardPosting posting(source_, CardBook::subStock());
    posting.addAdjustment(departmentId_, lotId_, newBalance_, when_, session_.currentLoginName);
    posting.save();
    return true;
}

}  // namespace orvane
