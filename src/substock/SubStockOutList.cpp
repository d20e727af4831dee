/*
 * Reads issues by date and the priced lines of one issue, each read replacing the set held before,
 * and deletes single lines directly in the database.
 */
#include "substock/SubStockOutList.h"

#include "stock/ItemDisplayName.h"

namespace orvane {

RecordSet& SubStockOutList::show(const QDate& from, const QDate& to)
{
    // The sub-stock's own category row wins over the shared one of department 0: with rows for 5
    // and 0, the descending order puts 5 first. The upper bound is midnight after `to`, exclusive,
    // so an issue at 23:59 on the last day is included.
    issues_ = source_.getDataSet(
        QStringLiteral(
            "select o.*, d.department_name, (select p.name from ds_paysubto p "
            "where p.ds_paysubto_code=o.ds_paysubto_code and p.department_id in (o.stock_department_id,0) "
            "order by p.department_id desc limit 1) as payto from ds_substockout o "
            "left join stock_department d on d.department_id=o.stock_department_id "
            "where o.ds_substockout_date>=? and o.ds_substockout_date<? "
            "order by o.ds_substockout_date, o.ds_substockout_id"),
        {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
    return issues_;
}

RecordSet& SubStockOutList::showLines(qint64 issueId)
{
    // The price is found in the inner select so that the outer one can multiply by it. An item
    // never received there has a null price and total.
    lines_ = source_.getDataSet(
        QStringLiteral("select l.*, %1 as name, l.qty_out*l.last_price as total_price from "
                       "(select d.*, (select r.in_price from ds_substockin_detail r join ds_substockin s "
                       "on s.ds_substockin_id=r.ds_substockin_id where r.icode=d.icode "
                       "and s.department_id=o.stock_department_id order by r.ds_substockin_detail_id desc "
                       "limit 1) as last_price from ds_substockout_detail d join ds_substockout o "
                       "on o.ds_substockout_id=d.ds_substockout_id where d.ds_substockout_id=?) l "
                       "left join s_drugitems i on i.icode=l.icode order by l.ds_substockout_detail_id")
            .arg(itemDisplayNameSql(QStringLiteral("i"))),
        {issueId});
    return lines_;
}

// lines_ still shows the deleted line until showLines() runs again.
void SubStockOutList::deleteLine(qint64 lineId)
{
    source_.getDataSet(QStringLiteral("delete from ds_substockout_detail where ds_substockout_detail_id=?"),
                       {lineId});
}

}  // namespace orvane
