/*
 * Lists the confirmed requisitions that have no issue yet and lets the store accept or issue a
 * chosen one. choose() sets the id that accept() and issue() work on, reads what was asked and
 * fills the lot proposal; refreshShortages() then carries the proposal's sums back into the asked
 * lines. The lots and the writing are left to RequisitionAcceptance. Neither accept() nor issue()
 * reads the pending list again, so it shows the change only after another showPending().
 */
#include "online/DwHospitalRequisition.h"

#include "core/util/BusyGuard.h"
#include "stock/ItemDisplayName.h"

#include <QHash>

namespace orvane {

const QString DwHospitalRequisition::kChooseFirst = QStringLiteral("เลือกใบเบิกก่อน");

namespace {

FieldDef field(const char* name, FieldType type)
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    return f;
}

// The column order is a contract: choose() appends its rows in this order, and refreshShortages()
// and lineAt() read them back by position (0 icode, 2 lot id, 6 qty_out). A column moved here has
// to move there too.
RecordSet proposalShape()
{
    return RecordSet({field("icode", FieldType::String), field("product_name", FieldType::String),
                      field("ds_stockin_detail_id", FieldType::Int64), field("lot_no", FieldType::String),
                      field("expire_date", FieldType::Date), field("available", FieldType::Int32),
                      field("qty_out", FieldType::Int32), field("price", FieldType::Double)});
}

}  // namespace

DwHospitalRequisition::DwHospitalRequisition(DataSource& dw, const SessionState& session, UiServices& ui)
    : dw_(dw), session_(session), ui_(ui), acceptance_(dw), proposal_(proposalShape())
{}

// accept_yn is read but not filtered on, so a requisition that was accepted without an issue stays
// listed until a ds_stockout row refers to it. The left joins keep requisitions whose store or
// department has no matching row.
void DwHospitalRequisition::showPending()
{
    requisitions_ = dw_.getDataSet(QStringLiteral(
        "select r.ds_subrequisition_id,r.ds_doc_no,r.ds_subrequisition_date,r.ds_use_date,r.staff,"
        "r.staff_approve,r.accept_yn,r.accept_date,r.accept_staff,r.warehouse_id,w.warehouse_name,"
        "r.department_id,d.department_name"
        " from ds_subrequisition r"
        " left join stock_warehouse w on w.warehouse_id=r.warehouse_id"
        " left join stock_department d on d.department_id=r.department_id"
        " where r.approve_yn=\"Y\" and not exists"
        " (select 1 from ds_stockout o where o.ds_subrequisition_id=r.ds_subrequisition_id)"
        " order by r.ds_subrequisition_date,r.ds_subrequisition_id"));
}

void DwHospitalRequisition::choose(qint64 requisitionId)
{
    chosen_ = requisitionId;
    // Emptied before the queries, so that an error in one of them cannot leave the previous
    // requisition's lots under the new id.
    proposal_ = proposalShape();
    // Lines of the same item are summed into one row, placed where the item first appears. Later
    // code reads the columns by position: 2 is qty_in, 3 issued, 4 short.
    asked_ = dw_.getDataSet(
        QStringLiteral(
            "select a.icode,a.product_name,a.qty_in,0 as issued,0 as short from ("
            " select l.icode,min(l.product_name) as product_name,sum(ifnull(l.qty_in,0)) as qty_in,"
            " min(l.ds_subrequisition_detail_id) as first_line"
            " from ds_subrequisition_detail l where l.ds_subrequisition_id=? group by l.icode) a"
            " order by a.first_line"),
        {requisitionId});
    if (requisitionId == 0)
        return;
    BusyGuard busy(ui_);
    const RequisitionAcceptance::Proposal proposed = acceptance_.propose(requisitionId);
    // The proposal's names come from the asked rows, looked up by item code.
    QHash<QString, QString> names;
    for (int r = 0; r < asked_.rowCount(); ++r)
        names.insert(asked_.valueAt(r, 0).toString(), asked_.valueAt(r, 1).toString());
    // A lot without an expiry is stored as null, which lineAt() turns back into a null date.
    for (const RequisitionAcceptance::IssueLine& line : proposed.lines)
        proposal_.appendRow({line.icode, names.value(line.icode), line.lotId, line.lotNo,
                             line.expiry.isNull() ? QVariant() : QVariant(line.expiry), line.available,
                             line.qty, line.unitCost},
                            false);
    refreshShortages();
}

void DwHospitalRequisition::refreshShortages()
{
    // An item may be spread over several lots, so the quantities are added up per code first.
    // Asked 100 with lots of 60 and 30 gives issued 90 and short 10; lots adding up to 120 give
    // short 0, not -20.
    QHash<QString, int> issued;
    for (int r = 0; r < proposal_.rowCount(); ++r)
        issued[proposal_.valueAt(r, 0).toString()] += proposal_.valueAt(r, 6).toInt();
    for (int r = 0; r < asked_.rowCount(); ++r) {
        const int given = issued.value(asked_.valueAt(r, 0).toString());
        asked_.moveTo(r);
        asked_.edit();
        asked_.setValue(u"issued", given);
        asked_.setValue(u"short", std::max(0, asked_.valueAt(r, 2).toInt() - given));
        asked_.post();
    }
    // issued and short are computed figures, so they are not left behind as pending changes.
    asked_.mergeChangeLog();
}

// Reads the stored short column, so after an edit of the proposal refreshShortages() has to run
// first.
QStringList DwHospitalRequisition::shortages() const
{
    QStringList out;
    for (int r = 0; r < asked_.rowCount(); ++r)
        if (asked_.valueAt(r, 4).toInt() > 0)
            out << QStringLiteral("%1: asked %2, issued %3")
                       .arg(asked_.valueAt(r, 0).toString())
                       .arg(asked_.valueAt(r, 2).toInt())
                       .arg(asked_.valueAt(r, 3).toInt());
    return out;
}

RequisitionAcceptance::IssueLine DwHospitalRequisition::lineAt(int row) const
{
    RequisitionAcceptance::IssueLine line;
    line.icode = proposal_.valueAt(row, 0).toString();
    line.lotId = proposal_.valueAt(row, 2).toLongLong();
    line.lotNo = proposal_.valueAt(row, 3).toString();
    line.expiry = proposal_.valueAt(row, 4).toDate();
    line.available = proposal_.valueAt(row, 5).toInt();
    line.qty = proposal_.valueAt(row, 6).toInt();
    line.unitCost = proposal_.valueAt(row, 7).toDouble();
    return line;
}

bool DwHospitalRequisition::accept()
{
    if (chosen_ == 0) {
        ui_.message(kChooseFirst);
        return false;
    }
    acceptance_.accept(chosen_, session_.currentLoginName, false);
    return true;
}

qint64 DwHospitalRequisition::issue()
{
    if (chosen_ == 0) {
        ui_.message(kChooseFirst);
        return 0;
    }
    // Posts the row still being edited, so that its typed quantity is part of the issue.
    proposal_.post();
    std::vector<RequisitionAcceptance::IssueLine> lines;
    // Rows with quantity 0 are passed along as well; acceptWithLines() decides what is issued.
    for (int r = 0; r < proposal_.rowCount(); ++r)
        lines.push_back(lineAt(r));
    BusyGuard busy(ui_);
    return acceptance_.acceptWithLines(chosen_, session_.currentLoginName, lines).stockoutId;
}

}  // namespace orvane
