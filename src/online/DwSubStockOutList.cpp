/*
 * Lists a department's sub-stock issues with their lines, and deletes single lines or whole
 * issues. Two department ids are in play: show() reads the session's, while canAdd() looks at the
 * list's own departmentId_, which open() sets to 0 and chooseDepartment() fills. The list can
 * therefore show issues before a department is chosen, but adding one needs the choice. Deletions
 * leave the row sets in memory unchanged until they are read again.
 */
#include "online/DwSubStockOutList.h"

#include "core/app/TypedConfirmation.h"
#include "stock/ItemDisplayName.h"

namespace orvane {

const QString DwSubStockOutList::kChooseDepartment = QStringLiteral("กรุณาเลือกคลังย่อย");
const QString DwSubStockOutList::kLineDeleted = QStringLiteral("อย่าลืม Recal ยอดเดือนที่ลบอีกครั้ง");
const QString DwSubStockOutList::kIssueDeleted = QStringLiteral("อย่าลืมสรุปยอดอีกครั้ง");
const QString DwSubStockOutList::kReport = QStringLiteral("CUSTOM-DS-SUBSTOCKOUT-01");

DwSubStockOutList::DwSubStockOutList(DataSource& dw, SessionState& session, UiServices& ui)
    : dw_(dw), session_(session), ui_(ui)
{}

void DwSubStockOutList::open()
{
    departmentId_ = 0;
    departmentNames_ =
        dw_.sqlList(QStringLiteral("select department_name from stock_department where department_id=?"),
                    {session_.dwDepartmentId});
}

// Replaces the names on offer and nothing else; the chosen department and the session stay as they
// are.
void DwSubStockOutList::offerAllDepartments()
{
    departmentNames_ =
        dw_.sqlList(QStringLiteral("select department_name from stock_department order by department_id"));
}

// Writes to the shared session as well, so an unknown name sets the department to 0 there too and
// show() then filters on 0.
void DwSubStockOutList::chooseDepartment(const QString& name)
{
    const QVariant id = dw_.sqlData(
        QStringLiteral("select department_id from stock_department where department_name=? limit 1"), {name});
    departmentId_ = id.isValid() && !id.isNull() ? id.toLongLong() : 0;
    session_.dwDepartmentId = int(departmentId_);
}

RecordSet& DwSubStockOutList::show(const QDate& from, const QDate& to)
{
    // The receiver's name is looked up in a subquery because a code can exist both for the unit
    // and for department 0. Descending order with limit 1 prefers the unit's: with rows for
    // departments 12 and 0, that of 12 is shown.
    issues_ = dw_.getDataSet(
        QStringLiteral(
            "select o.*,d.department_name,"
            " (select p.name from ds_paysubto p where p.ds_paysubto_code=o.ds_paysubto_code"
            " and p.department_id in (o.stock_department_id,0) order by p.department_id desc limit 1) as "
            "payto"
            " from ds_substockout o left join stock_department d on d.department_id=o.stock_department_id"
            " where o.stock_department_id=? and o.ds_substockout_date between ? and ?"
            " order by o.ds_substockout_date,o.ds_substockout_id"),
        {session_.dwDepartmentId, QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(23, 59, 59))});
    return issues_;
}

// total_price is worked out in the query from the issue line itself: 10 at 2.50 gives 25.00.
RecordSet& DwSubStockOutList::showLines(qint64 issueId)
{
    lines_ = dw_.getDataSet(
        QStringLiteral(
            "select d.*,%1 as name,d.qty_out*d.out_price as total_price from ds_substockout_detail d"
            " join ds_substockout o on o.ds_substockout_id=d.ds_substockout_id"
            " left join ds_subproduct sp on sp.icode=d.icode and sp.department_id=o.stock_department_id"
            " where d.ds_substockout_id=? order by d.ds_substockout_detail_id")
            .arg(itemDisplayNameSql(QStringLiteral("sp"))),
        {issueId});
    return lines_;
}

bool DwSubStockOutList::canAdd()
{
    if (departmentId_ > 0)
        return true;
    ui_.message(kChooseDepartment);
    return false;
}

// There is no question first, and the issue's header stays even when its last line goes.
void DwSubStockOutList::deleteLine(qint64 lineId)
{
    dw_.getDataSet(QStringLiteral("delete from ds_substockout_detail where ds_substockout_detail_id=?"),
                   {lineId});
    ui_.message(kLineDeleted);
}

bool DwSubStockOutList::deleteIssue(qint64 issueId)
{
    if (!confirmByTypingOk(ui_, QString::number(issueId)))
        return false;
    // One transaction covers both deletes, so lines and header go together.
    Transaction tx(dw_);
    dw_.getDataSet(QStringLiteral("delete from ds_substockout_detail where ds_substockout_id=?"), {issueId});
    dw_.getDataSet(QStringLiteral("delete from ds_substockout where ds_substockout_id=?"), {issueId});
    tx.commit();
    ui_.message(kIssueDeleted);
    return true;
}

}  // namespace orvane
