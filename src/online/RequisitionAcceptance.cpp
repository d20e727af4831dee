/*
 * Marks a requisition as accepted and, when asked to, issues its items from the main store in the
 * same save. read() loads the requisition and prepares the acceptance as an unsaved change, plan()
 * picks lots by soonest expiry, and post() turns the picked lots into a stock-out document and
 * card movements. issue() sets the locks and conditions and runs post() inside
 * StockCardPosting::save. propose() shows the plan without writing, and acceptWithLines() gives
 * issue() the caller's lines in place of a plan.
 */
#include "online/RequisitionAcceptance.h"

#include "core/util/ThaiCalendar.h"
#include "core/util/UserError.h"
#include "stock/IssueLimit.h"
#include "stock/StockCardMaintenance.h"
#include "stock/StockCardPosting.h"

#include <QHash>

#include <algorithm>

namespace orvane {

namespace {

const QString kTable = QStringLiteral("ds_subrequisition");

}  // namespace

// Writes nothing: the acceptance is kept as a change log in r.acceptance, for accept() or post()
// to put into a save. An unknown id is refused here, so callers can rely on a requisition that
// exists.
RequisitionAcceptance::Requisition RequisitionAcceptance::read(qint64 requisitionId, const QString& staff,
                                                               const QDate& acceptDate)
{
    RecordSet row = source_.getDataSet(
        QStringLiteral("select * from ds_subrequisition where ds_subrequisition_id=?"), {requisitionId});
    if (row.isEmpty())
        throw UserError(QStringLiteral("ไม่พบใบเบิกเลขที่ %1").arg(requisitionId));
    row.first();
    Requisition r;
    r.id = requisitionId;
    r.warehouseId = row.asInteger(row.requireField(u"warehouse_id"));
    r.departmentId = row.asInteger(row.requireField(u"department_id"));
    row.edit();
    row.setValue(u"accept_yn", QStringLiteral("Y"));
    row.setValue(u"accept_date", acceptDate);
    row.setValue(u"accept_staff", staff);
    row.post();
    r.acceptance = {row.changeLog(), QStringLiteral("select * from ds_subrequisition")};

    // An item asked for on several lines becomes one entry with the summed quantity, placed by its
    // first line: A 5, B 3, A 2 gives A 7, then B 3.
    const RecordSet asked = source_.getDataSet(
        QStringLiteral(
            "select icode,sum(ifnull(qty_in,0)) as qty from ds_subrequisition_detail"
            " where ds_subrequisition_id=? group by icode order by min(ds_subrequisition_detail_id)"),
        {requisitionId});
    for (int i = 0; i < asked.rowCount(); ++i)
        r.asked.emplace_back(asked.valueAt(i, 0).toString(), asked.valueAt(i, 1).toInt());
    return r;
}

// Joins two sources by lot id: the balances of the main-stock card, and the receipt lines that
// hold price and expiry. A lot without a receipt line in this warehouse is left out. The lots come
// back with qty 0, which plan() fills in.
std::vector<RequisitionAcceptance::IssueLine> RequisitionAcceptance::lotsFirstExpiry(qint64 warehouseId,
                                                                                     const QString& icode)
{
    const RecordSet balances =
        StockCardMaintenance(source_, CardBook::mainStock()).lotBalances(warehouseId, icode);
    const int idField = balances.requireField(u"ds_stockin_detail_id");
    const int lotField = balances.requireField(u"lot_no");
    const int balanceField = balances.requireField(u"qty_balance");
    QHash<qint64, int> available;
    QHash<qint64, QString> lotNo;
    for (int r = 0; r < balances.rowCount(); ++r) {
        const int qty = balances.valueAt(r, balanceField).toInt();
        // Used-up lots have nothing to issue, and a row without a lot id could not be matched to a
        // receipt line.
        if (qty > 0 && !balances.isNullAt(r, idField)) {
            const qint64 id = balances.valueAt(r, idField).toLongLong();
            available.insert(id, qty);
            lotNo.insert(id, balances.valueAt(r, lotField).toString());
        }
    }
    std::vector<IssueLine> lots;
    if (available.isEmpty())
        return lots;
    // The store's receipt lines of the item, soonest expiry first (lots
    // without an expiry date last).
    const RecordSet receipts = source_.getDataSet(
        QStringLiteral("select d.ds_stockin_detail_id,d.in_price,d.expire_date from ds_stockin_detail d"
                       " join ds_stockin s on s.ds_stockin_id=d.ds_stockin_id"
                       " where d.icode=? and s.warehouse_id=?"
                       " order by d.expire_date is null,d.expire_date,d.ds_stockin_detail_id"),
        {icode, warehouseId});
    for (int r = 0; r < receipts.rowCount(); ++r) {
        const qint64 id = receipts.valueAt(r, 0).toLongLong();
        if (available.contains(id))
            lots.push_back({icode, id, lotNo.value(id), receipts.valueAt(r, 2).toDate(), available.value(id),
                            receipts.valueAt(r, 1).toDouble(), 0});
    }
    return lots;
}

std::vector<RequisitionAcceptance::IssueLine> RequisitionAcceptance::plan(const Requisition& requisition,
                                                                          QStringList& shortages)
{
    std::vector<IssueLine> takes;
    // `left` starts as the quantity asked for, capped by the balance on the item's latest card
    // row; a balance below 0 counts as 0, so nothing is taken for that item.
    for (const auto& [icode, want] : requisition.asked) {
        // The lots hold no more than the item's balance in the store.
        int left = std::min<qint64>(
            want, std::max<qint64>(0, source_
                                          .sqlData(QStringLiteral("select balance from ds_stockcard where "
                                                                  "warehouse_id=? and icode=? order by "
                                                                  "ds_stockcard_id desc limit 1"),
                                                   {requisition.warehouseId, icode})
                                          .toLongLong()));
        // shortBy is what the item's balance cannot cover, and what remains in `left` after the
        // loop is what the lots could not. Asked 10 with a balance of 8 gives left 8 and shortBy
        // 2; lots of 5 and 2 then leave 1, and the shortage reads asked 10, issued 7.
        const int shortBy = want - left;
        for (IssueLine lot : lotsFirstExpiry(requisition.warehouseId, icode)) {
            if (left <= 0)
                break;
            // Bounded by both the lot and the need: with 8 left, lots of 5 and 6 give 5 and 3, and
            // the next lot ends the loop.
            lot.qty = std::min(left, lot.available);
            left -= lot.qty;
            takes.push_back(std::move(lot));
        }
        if (left + shortBy > 0)
            shortages
                << QStringLiteral("%1: asked %2, issued %3").arg(icode).arg(want).arg(want - left - shortBy);
    }
    return takes;
}

// Called from the callback of posting.save() in issue(): it adds one movement per take to that
// same posting and returns the document changes for the save to write. It also fills in the
// result's key, document number and line count.
std::vector<DeltaTarget> RequisitionAcceptance::post(const Requisition& requisition,
                                                     const std::vector<IssueLine>& takes,
                                                     const QString& staff, const QDateTime& when,
                                                     StockCardPosting& posting, Result& result)
{
    // The document counter is named by the Buddhist year of `when`, so each year numbers its
    // documents separately; a date in 2024 uses the counter of 2567.
    const int year = buddhistYear(when.date().year());
    result.stockoutId = source_.serialNumber(QStringLiteral("ds_stockout_id"));
    result.docNo = documentNumber(
        year, int(source_.serialNumber(documentCounterName(QStringLiteral("ds_stockout_doc_"), year))));
    // Key 0 is asked for only to obtain a set with the table's fields; the new row is appended to
    // it. The detail set below is made the same way.
    RecordSet header =
        source_.getDataSet(QStringLiteral("select * from ds_stockout where ds_stockout_id=?"), {0});
    header.append();
    header.setValue(u"ds_stockout_id", result.stockoutId);
    header.setValue(u"ds_doc_no", result.docNo);
    header.setValue(u"ds_stockout_date", when);
    header.setValue(u"warehouse_id", requisition.warehouseId);
    header.setValue(u"stock_department_id", requisition.departmentId);
    header.setValue(u"input_date", when);
    header.setValue(u"staff", staff);
    header.setValue(u"ds_subrequisition_id", requisition.id);
    header.post();

    RecordSet lines =
        source_.getDataSet(QStringLiteral("select * from ds_stockout_detail where ds_stockout_id=?"), {0});
    // Keys are drawn in one batch and used by position, so takes[i], its document line and its
    // movement share lineIds[i].
    const std::vector<qint64> lineIds =
        takes.empty() ? std::vector<qint64>{}
                      : source_.serialNumbers(QStringLiteral("ds_stockout_detail_id"), int(takes.size()));
    for (std::size_t i = 0; i < takes.size(); ++i) {
        const IssueLine& t = takes[i];
        lines.append();
        lines.setValue(u"ds_stockout_detail_id", lineIds[i]);
        lines.setValue(u"ds_stockout_id", result.stockoutId);
        lines.setValue(u"icode", t.icode);
        lines.setValue(u"ds_stockin_detail_id", t.lotId);
        lines.setValue(u"lot_no", t.lotNo);
        lines.setValue(u"qty_out", t.qty);
        lines.setValue(u"qty_free", 0);
        lines.setValue(u"price", t.unitCost);
        lines.setValue(u"has_stock", QStringLiteral("Y"));
        lines.post();

        CardMovement m;
        m.kind = CardMovement::Kind::Issue;
        m.icode = t.icode;
        m.store = requisition.warehouseId;
        m.lotId = t.lotId;
        m.lotNo = t.lotNo;
        m.documentLineId = lineIds[i];
        m.qty = t.qty;
        m.when = when;
        posting.add(m);
    }
    result.lines = int(takes.size());
    // The acceptance travels with the stock-out, so a failed issue does not leave the requisition
    // marked as accepted.
    std::vector<DeltaTarget> deltas{requisition.acceptance,
                                    {header.changeLog(), QStringLiteral("select * from ds_stockout")}};
    if (lines.changeCount() > 0)
        deltas.push_back({lines.changeLog(), QStringLiteral("select * from ds_stockout_detail")});
    return deltas;
}

RequisitionAcceptance::Result RequisitionAcceptance::accept(qint64 requisitionId, const QString& staff,
                                                            bool issue, const QDateTime& when)
{
    const Requisition requisition = read(requisitionId, staff, when.date());
    // Acceptance alone needs no card posting: one update in its own transaction, and a Result with
    // no stock-out in it.
    if (!issue) {
        Transaction tx(source_);
        source_.updateDeltas({requisition.acceptance});
        tx.commit();
        return {};
    }
    return this->issue(requisition, staff, when, nullptr);
}

RequisitionAcceptance::Proposal RequisitionAcceptance::propose(qint64 requisitionId)
{
    // The empty staff and today's date only fill the prepared acceptance, which is dropped when
    // this method returns.
    const Requisition requisition = read(requisitionId, QString(), QDate::currentDate());
    Proposal proposal;
    // Without a warehouse there is no store to plan from, so the proposal stays empty; issue()
    // refuses such a requisition with an error.
    if (requisition.warehouseId > 0)
        proposal.lines = plan(requisition, proposal.shortages);
    return proposal;
}

RequisitionAcceptance::Result RequisitionAcceptance::acceptWithLines(qint64 requisitionId,
                                                                     const QString& staff,
                                                                     const std::vector<IssueLine>& lines,
                                                                     const QDateTime& when)
{
    // Lines with quantity 0 are dropped, and a negative one refuses the whole call before the
    // requisition is read. An empty list and a list of zeros end in the same refusal.
    std::vector<IssueLine> given;
    for (const IssueLine& line : lines) {
        if (line.qty < 0)
            throw UserError(QStringLiteral("จำนวนจ่าย %1 lot %2 ติดลบ").arg(line.icode, line.lotNo));
        if (line.qty > 0)
            given.push_back(line);
    }
    if (given.empty())
        throw UserError(QStringLiteral("ใบเบิกเลขที่ %1 ไม่มีรายการที่จะจ่าย").arg(requisitionId));
    return issue(read(requisitionId, staff, when.date()), staff, when, &given);
}

// Both ways of issuing meet here: `given` is null from accept(), so plan() chooses the lots, and
// points to the checked lines from acceptWithLines(). result.shortages is filled only when plan()
// runs.
RequisitionAcceptance::Result RequisitionAcceptance::issue(const Requisition& requisition,
                                                           const QString& staff, const QDateTime& when,
                                                           const std::vector<IssueLine>* given)
{
    const qint64 requisitionId = requisition.id;
    if (requisition.warehouseId <= 0)
        throw UserError(QStringLiteral("ใบเบิกเลขที่ %1 ไม่ได้ระบุคลังที่เบิก").arg(requisitionId));

    Result result;
    StockCardPosting posting(source_, CardBook::mainStock());
    const LotGroupLimit limit = LotGroupLimit::mainStore();
    posting.limitIssues(limit);
    // The count of earlier stock-outs below relies on this lock: without it, two acceptances of
    // one requisition could both find none.
    posting.lockDocument(kTable, requisitionId);
    QStringList items;
    for (const auto& asked : requisition.asked)
        items << asked.first;
    // The caller's lines may name items that the requisition does not, and their cards are written
    // too, so they need the lock as well.
    if (given)
        for (const IssueLine& line : *given)
            items << line.icode;
    // An item found both in the requisition and in the lines is locked once.
    items.removeDuplicates();
    for (const QString& icode : items)
        posting.lockItem(requisition.warehouseId, icode);
    // A requisition is issued at most once: a single ds_stockout row that carries its id is enough
    // to refuse.
    posting.require([requisitionId](DataSource& source) {
        if (source.sqlInteger(QStringLiteral("select count(*) from ds_stockout where ds_subrequisition_id=?"),
                              {requisitionId}) > 0)
            throw UserError(QStringLiteral("ใบเบิกเลขที่ %1 จ่ายสินค้าไปแล้ว").arg(requisitionId));
    });
    // plan() runs inside the save, so the lots are picked from balances read at that point and not
    // from an earlier proposal. Lines given by the caller are posted as they stand, without
    // planning.
    posting.save([&](DataSource&) {
        return post(requisition, given ? *given : plan(requisition, result.shortages), staff, when, posting,
                    result);
    });
    return result;
}

}  // namespace orvane
