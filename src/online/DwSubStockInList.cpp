/*
 * Lists the stock issues made to one department from the data-centre source, shows the lines of
 * one issue and tells whether it may still be received. open() takes the department from the
 * session and chooseDepartment() replaces it; show() filters by the id they leave in
 * departmentId_. The row sets returned are members, so a later call of the same method replaces
 * what an earlier reference shows. Nothing here writes to the database.
 */
#include "online/DwSubStockInList.h"

#include "core/db/SqlText.h"
#include "stock/ItemDisplayName.h"

namespace orvane {

const QString DwSubStockInList::kReceived = QStringLiteral("รับเข้าแล้ว");
const QString DwSubStockInList::kDeliveryForm = QStringLiteral("CUSTOM-DS-STOCK-OUT-PCU-BS10");
const QString DwSubStockInList::kIssueReport = QStringLiteral("CUSTOM-DS-STOCK-OUT-PCU-2");

DwSubStockInList::DwSubStockInList(DataSource& dw, const SessionState& session, UiServices& ui)
    : dw_(dw), session_(session), ui_(ui)
{}

void DwSubStockInList::open()
{
    departmentId_ = session_.dwDepartmentId;
    departmentNames_ =
        dw_.sqlList(QStringLiteral("select department_name from stock_department where department_id=?"),
                    {departmentId_});
}

// The session is left as it was: the choice holds for this list alone. An unknown name gives 0,
// and show() then filters on department 0. When two departments share a name, limit 1 takes
// whichever row the server returns first.
void DwSubStockInList::chooseDepartment(const QString& name)
{
    const QVariant id = dw_.sqlData(
        QStringLiteral("select department_id from stock_department where department_name=? limit 1"), {name});
    departmentId_ = id.isValid() && !id.isNull() ? id.toLongLong() : 0;
}

// The two modes exclude each other. With waitingOnly the dates are ignored; without it the keyword
// is ignored. The values in params must follow the order of the question marks, so the department
// comes first and the filter's values after it.
RecordSet& DwSubStockInList::show(const QDate& from, const QDate& to, bool waitingOnly,
                                  const QString& keyword)
{
    QString where;
    SqlParams params{departmentId_};
    if (waitingOnly) {
        where = QStringLiteral(
            " and not exists (select 1 from ds_substockin i where i.ds_stockout_id=o.ds_stockout_id)");
        // The keyword is tested with exists and not with a join, so an issue with three matching
        // lines is still listed once.
        if (!keyword.isEmpty()) {
            where += QStringLiteral(
                         " and exists (select 1 from ds_stockout_detail od join ds_mainproduct p"
                         " on p.icode=od.icode and p.warehouse_id=o.warehouse_id"
                         " where od.ds_stockout_id=o.ds_stockout_id and %1 like ?)")
                         .arg(itemDisplayNameSql(QStringLiteral("p")));
            params << sql::likeContaining(keyword);
        }
    } else {
        where = QStringLiteral(" and o.ds_stockout_date between ? and ?");
        // Both ends are included: from 1 to 3 March runs from 00:00:00 on the 1st to 23:59:59 on
        // the 3rd.
        params << QDateTime(from, QTime(0, 0)) << QDateTime(to, QTime(23, 59, 59));
    }
    // The receipt is read through subqueries because a join would repeat an issue that has several
    // receipts. The lowest id and the earliest date are taken separately.
    issues_ = dw_.getDataSet(
        QStringLiteral(
            "select o.*,d.department_name,w.warehouse_name,"
            " (select min(i.ds_substockin_id) from ds_substockin i where i.ds_stockout_id=o.ds_stockout_id)"
            " as ds_substockin_id,"
            " (select min(i.ds_substockin_date) from ds_substockin i where i.ds_stockout_id=o.ds_stockout_id)"
            " as ds_substockin_date,"
            " if(exists(select 1 from ds_substockin i where i.ds_stockout_id=o.ds_stockout_id),\"Y\",\"N\")"
            " as receive,r.ds_subrequisition_id as req_id,r.ds_doc_no as req_doc"
            " from ds_stockout o"
            " left join stock_department d on d.department_id=o.stock_department_id"
            " left join stock_warehouse w on w.warehouse_id=o.warehouse_id"
            " left join ds_subrequisition r on r.ds_subrequisition_id=o.ds_subrequisition_id"
            " and r.warehouse_id=o.warehouse_id"
            " where o.ds_stockout_id>0 and o.stock_department_id=?%1"
            " order by o.ds_stockout_date,o.ds_stockout_id")
            .arg(where),
        params);
    return issues_;
}

RecordSet& DwSubStockInList::showLines(qint64 stockoutId)
{
    // last_price comes from the item's receipt line with the highest id, whatever its lot.
    // in_price is the lowest price received for the line and total_in_price the sum over its
    // receipt lines: 10 at 5.00 and 5 at 6.00 give 5.00 and 80.00. total_price uses the price of
    // the issued lot and is null when that lot line is not found.
    lines_ = dw_.getDataSet(
        QStringLiteral(
            "select od.*,t.name as ds_subdrugtype_name,sd.expire_date,%1 as name,"
            " (select x.in_price from ds_stockin_detail x where x.icode=od.icode"
            " order by x.ds_stockin_detail_id desc limit 1) as last_price,"
            " (select min(y.in_price) from ds_substockin_detail y"
            " where y.ds_stockout_detail_id=od.ds_stockout_detail_id) as in_price,"
            " (select sum(y.in_price*y.qty_in) from ds_substockin_detail y"
            " where y.ds_stockout_detail_id=od.ds_stockout_detail_id) as total_in_price,"
            " od.qty_out*sd.in_price as total_price,"
            " if((select count(*) from ds_substockin_detail y"
            " where y.ds_stockout_detail_id=od.ds_stockout_detail_id)=1,\"Y\",\"N\") as substock_receive"
            " from ds_stockout_detail od join ds_stockout o on o.ds_stockout_id=od.ds_stockout_id"
            " left join ds_stockin_detail sd on sd.ds_stockin_detail_id=od.ds_stockin_detail_id"
            " left join ds_mainproduct p on p.icode=od.icode and p.warehouse_id=o.warehouse_id"
            " left join ds_subproduct sp on sp.icode=od.icode and sp.department_id=o.stock_department_id"
            " left join ds_subdrugtype t on t.sub_drugtype_code=sp.sub_drugtype_code"
            " and t.department_id=sp.department_id"
            " where od.ds_stockout_id=? order by od.ds_stockout_detail_id")
            .arg(itemDisplayNameSql(QStringLiteral("p"))),
        {stockoutId});
    return lines_;
}

bool DwSubStockInList::canReceive(qint64 stockoutId)
{
    if (dw_.sqlInteger(QStringLiteral("select count(*) from ds_substockin where ds_stockout_id=?"),
                       {stockoutId}) > 0) {
        ui_.message(kReceived);
        return false;
    }
    return true;
}

}  // namespace orvane
