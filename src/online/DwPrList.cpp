/*
 * Finds a unit's departments on the data-centre server, lists one department's requisitions and
 * their lines, and decides whether adding or editing may start. open() comes first: it checks the
 * connection and chooses a department, whose id show() and canAdd() then use. An id of 0 stands
 * for no department.
 */
#include "online/DwPrList.h"

namespace orvane {

const QString DwPrList::kNotConnected = QStringLiteral("Not Connect Remote");
const QString DwPrList::kNoDepartment = QStringLiteral("ที่ รพ ยังไม่ได้กำหนดหน่วยงานของท่าน ติดต่อ ผุ้ดูแล รพ.");
const QString DwPrList::kChooseDepartment = QStringLiteral("เลือกหน่วยงานก่อน");
const QString DwPrList::kAccepted = QStringLiteral("รับใบเบิกแล้ว แก้ไขไม่ได้ ");
const QString DwPrList::kReportName = QStringLiteral("CUSTOM-DS-SUBSTOCKCARD-SUBREQUISTION");

DwPrList::DwPrList(DataSource& dw, const SessionState& session, UiServices& ui)
    : dw_(dw), session_(session), ui_(ui)
{}

bool DwPrList::open(const QString& departmentLabel)
{
    if (!session_.dwConnected) {
        ui_.message(kNotConnected);
        return false;
    }
    // Ordered by id, so the department chosen on opening is the one with the lowest id.
    departmentNames_ = dw_.sqlList(
        QStringLiteral("select department_name from stock_department where oldcode=? order by department_id"),
        {session_.hospitalCode});
    // A unit without departments still opens: the empty name sets the id to 0, and canAdd()
    // refuses until a department is chosen.
    chooseDepartment(departmentNames_.isEmpty() ? QString() : departmentNames_.first());
    if (departmentLabel.isEmpty())
        ui_.message(kNoDepartment);
    return true;
}

void DwPrList::chooseDepartment(const QString& name)
{
    const QVariant id = name.isEmpty()
                            ? QVariant()
                            : dw_.sqlData(QStringLiteral("select department_id from stock_department"
                                                         " where department_name=? limit 1"),
                                          {name});
    // An empty name, an unknown one and a null id all end as 0, so an earlier choice does not
    // linger.
    departmentId_ = id.isValid() && !id.isNull() ? id.toLongLong() : 0;
}

// date() drops the time of day, so a requisition made at 15:30 on the last day is still included.
// The returned reference is to the member that the next call refills.
RecordSet& DwPrList::show(const QDate& from, const QDate& to)
{
    // Dates go as ISO text: the server compares them as dates either way.
    requisitions_ = dw_.getDataSet(
        QStringLiteral(
            "select r.*,w.warehouse_name,d.department_name,\"\" as receive from ds_subrequisition r"
            " left join stock_warehouse w on w.warehouse_id=r.warehouse_id"
            " left join stock_department d on d.department_id=r.department_id"
            " where r.department_id=? and date(r.ds_subrequisition_date) between ? and ?"
            " order by r.ds_subrequisition_date,r.ds_subrequisition_id"),
        {departmentId_, from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
    return requisitions_;
}

RecordSet& DwPrList::showLines(qint64 requisitionId)
{
    lines_ =
        dw_.getDataSet(QStringLiteral("select * from ds_subrequisition_detail where ds_subrequisition_id=?"
                                      " order by ds_subrequisition_detail_id"),
                       {requisitionId});
    return lines_;
}

bool DwPrList::canAdd()
{
    if (departmentId_ > 0)
        return true;
    ui_.message(kChooseDepartment);
    return false;
}

// Only "Y" blocks editing. The answer can be outdated by the time the editor saves, which is why
// DwPrListEditor::save() asks again under a row lock.
bool DwPrList::canEdit(qint64 requisitionId)
{
    const QString accepted =
        dw_.sqlString(QStringLiteral("select accept_yn from ds_subrequisition where ds_subrequisition_id=?"),
                      {requisitionId});
    if (accepted == QLatin1String("Y")) {
        ui_.message(kAccepted);
        return false;
    }
    return true;
}

}  // namespace orvane
