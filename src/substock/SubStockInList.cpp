/*
 * Lists the local sub-stock's receipts by date, shows the lines of one and deletes a receipt once
 * it has no lines.
 */
#include "substock/SubStockInList.h"

#include "stock/ItemDisplayName.h"
#include "substock/LocalSubStock.h"

namespace orvane {

const QString SubStockInList::kHasLines = QStringLiteral("มีรายการอยู่ ลบไม่ได้ ");
const QString SubStockInList::kReports = QStringLiteral("CUSTOM-ORVANE4-%");

RecordSet& SubStockInList::show(const QDate& from, const QDate& to)
{
    // The end is the midnight after the last day, so times on that day count: 1 to 31 October
    // reads from 1 October 00:00 up to, but not including, 1 November 00:00.
    receipts_ = source_.getDataSet(
        QStringLiteral("select * from ds_substockin where department_id=? and ds_substockin_date>=? "
                       "and ds_substockin_date<? order by ds_substockin_date, ds_substockin_id"),
        {localsubstock::kDepartmentId, QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
    return receipts_;
}

RecordSet& SubStockInList::showLines(qint64 receiptId)
{
    lines_ = source_.getDataSet(
        QStringLiteral(
            "select d.*, (select %1 from ds_subproduct a where a.icode=d.icode and a.department_id=? "
            "limit 1) as name from ds_substockin_detail d where d.ds_substockin_id=? "
            "order by d.ds_substockin_detail_id")
            .arg(itemDisplayNameSql(QStringLiteral("a"))),
        {localsubstock::kDepartmentId, receiptId});
    return lines_;
}

bool SubStockInList::deleteReceipt(qint64 receiptId)
{
    // The count locks what it reads and shares a transaction with the delete, so the check still
    // holds when the header goes. The refusal returns without a commit, having written nothing. A
    // deleted receipt stays in receipts_ until show() runs again.
    Transaction tx(source_);
    if (source_.sqlInteger(
            QStringLiteral("select count(*) from ds_substockin_detail where ds_substockin_id=? "
                           "for update"),
            {receiptId}) > 0) {
        ui_.message(kHasLines);
        return false;
    }
    source_.getDataSet(QStringLiteral("delete from ds_substockin where ds_substockin_id=?"), {receiptId});
    tx.commit();
    return true;
}

}  // namespace orvane
