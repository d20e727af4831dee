/*
 * Holds one lot's adjustment between opening and saving. open() reads the lot and sets the
 * starting target, setTarget() changes it, and save() hands the target to StockCardPosting. The
 * balances kept here serve the preview figures and are not passed on.
 */
#include "stock/StockAdjustEditor.h"

#include "stock/ItemDisplayName.h"
#include "stock/StockCardPosting.h"

namespace orvane {

const QString StockAdjustEditor::kNegative = StockCardPosting::kNegativeAdjustmentMessage;

StockAdjustEditor::StockAdjustEditor(DataSource& source, const SessionState& session, UiServices& ui)
    : source_(source), session_(session), ui_(ui)
{}

bool StockAdjustEditor::open(qint64 lotId, const QDateTime& now)
{
    lotId_ = lotId;
    when_ = now;
    lines_ = source_.getDataSet(QStringLiteral("select c.*, w.warehouse_name from ds_stockcard c"
                                               " left join stock_warehouse w on w.warehouse_id=c.warehouse_id"
                                               " where c.ds_stockin_detail_id=? order by c.ds_stockcard_id"),
                                {lotId});
    // save() needs an open() that returned true, since the store and the target are set only below
    // this point.
    if (lines_.isEmpty())
        return false;
    lines_.last();
    store_ = lines_.value(u"warehouse_id").toLongLong();
    icode_ = lines_.value(u"icode").toString();
    lotNo_ = lines_.value(u"lot_no").toString();
    lotBalance_ = lines_.value(u"balance_bylot").toInt();
    const RecordSet item = source_.getDataSet(
        QStringLiteral(
            "select %1, (select c.balance from ds_stockcard c where c.warehouse_id=? and c.icode=s.icode"
            " order by c.ds_stockcard_id desc limit 1) from s_drugitems s where s.icode=?")
            .arg(itemDisplayNameSql(QStringLiteral("s"))),
        {store_, icode_});
    // An item absent from s_drugitems shows its code as its name and a balance of 0.
    itemName_ = item.isEmpty() ? icode_ : item.asString(0);
    itemBalance_ = item.isEmpty() ? 0 : int(item.asInteger(1));
    // Starting at the lot's balance makes qtyIn() and qtyOut() both 0 until the target changes.
    target_ = lotBalance_;
    return true;
}

void StockAdjustEditor::setTarget(int target)
{
    target_ = target;
}

bool StockAdjustEditor::save()
{
    if (target_ < 0) {
        ui_.message(kNegative);
        return false;
    }
    StockCardPosting posting(source_, CardBook::mainStock());
    // The target goes in, not a difference. If the lot showed 12 at opening and stands at 10 now,
    // a target of 9 books 1 out, not 3.
    posting.addAdjustment(store_, lotId_, target_, when_, session_.currentLoginName);
    posting.save();
    return true;
}

}  // namespace orvane
