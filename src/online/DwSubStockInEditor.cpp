/*
 * Turns one issue of the main stock into a receipt of the sub-stock. open() decides the path: if a
 * receipt of the issue exists it is loaded and only its date can be saved again, otherwise
 * newReceipt builds a header and lines in memory from the issue. receiptId_ carries that decision,
 * 0 meaning new, and confirm() branches on it after its checks. A new receipt is saved through
 * writeNew, which repeats the test for an existing receipt on the server, because another
 * workstation may have confirmed since open().
 */
#include "online/DwSubStockInEditor.h"

#include "core/data/CopyRecordFields.h"
#include "core/util/DocumentDate.h"
#include "core/util/UserError.h"
#include "online/OnlineReceiptPosting.h"
#include "stock/ItemDisplayName.h"
#include "stock/StockCardPosting.h"

namespace orvane {

const QString DwSubStockInEditor::kUnpaired = QStringLiteral("พบรายการที่ไม่มีการจับคู่ ใน HOSxP จำนวน : ");
const QString DwSubStockInEditor::kNoExpiry = QStringLiteral("วันหมดอายุ มีค่าว่าง");
const QString DwSubStockInEditor::kNoLot = QStringLiteral("Lot No มีค่าว่าง");

namespace {

// The receipt's lines with the names the grid shows.
QString receiptLinesSql()
{
    // Left joins keep a line whose product or pairing is not found; its name is then null. A
    // product is matched by icode and by the warehouse on the receipt header, since the same icode
    // may occur in several warehouses.
    return QStringLiteral(
               "select d.*,%1 as product_name,%2 as hosxp_name from ds_substockin_detail d"
               " left join ds_substockin i on i.ds_substockin_id=d.ds_substockin_id"
               " left join ds_mainproduct p on p.icode=d.icode and p.warehouse_id=i.warehouse_id"
               " left join s_drugitems s on s.icode=d.hosxp_icode"
               " where d.ds_substockin_id=? order by d.ds_substockin_detail_id")
        .arg(itemDisplayNameSql(QStringLiteral("p")), itemDisplayNameSql(QStringLiteral("s")));
}

}  // namespace

DwSubStockInEditor::DwSubStockInEditor(DataSource& dw, const SessionState& session, UiServices& ui)
    : dw_(dw), session_(session), ui_(ui)
{}

void DwSubStockInEditor::open(qint64 stockoutId, const QDateTime& now)
{
    stockoutId_ = stockoutId;
    today_ = now.date();
    // A first press made for the issue opened before must not count for this one.
    secondPress_ = {};
    unpaired_ = 0;
    departments_ = dw_.getDataSet(
        QStringLiteral("select department_id,department_name from stock_department where department_id=?"),
        {session_.dwDepartmentId});
    warehouses_ = dw_.getDataSet(
        QStringLiteral("select warehouse_id,warehouse_name from stock_warehouse order by warehouse_name"));
    RecordSet issue =
        dw_.getDataSet(QStringLiteral("select * from ds_stockout where ds_stockout_id=?"), {stockoutId});
    issue.first();
    // Used in the refusal text of writeNew; when the issue is not found, its key stands in for the
    // document number.
    issueNumber_ = issue.isEmpty() ? QString::number(stockoutId) : issue.value(u"ds_doc_no").toString();
    // Should the issue have several receipts, the one with the lowest key is opened.
    header_ = dw_.getDataSet(
        QStringLiteral(
            "select * from ds_substockin where ds_stockout_id=? order by ds_substockin_id limit 1"),
        {stockoutId});
    if (!header_.isEmpty()) {
        header_.first();
        receiptId_ = header_.asInteger(header_.requireField(u"ds_substockin_id"));
        header_.edit();
        // The stored date is replaced at once, so confirming without touching the date saves the
        // time of opening.
        header_.setValue(u"ds_substockin_date", now);
        lines_ = dw_.getDataSet(receiptLinesSql(), {receiptId_});
        return;
    }
    // Makes isNew() true, which sends confirm() to writeNew. It has to be reset here because the
    // editor may have held an existing receipt before.
    receiptId_ = 0;
    newReceipt(issue, now);
}

void DwSubStockInEditor::newReceipt(const RecordSet& issue, const QDateTime& now)
{
    header_.append();
    if (!issue.isEmpty())
        copyRecordFields(issue, header_, true);
    // These values follow the copy because it goes by field name: set earlier, they could be
    // overwritten by fields of the issue. The key stays null until the save.
    header_.setValue(u"ds_substockin_id", QVariant());
    header_.setValue(u"ds_stockout_id", stockoutId_);
    header_.setValue(u"ds_substockin_date", now);
    header_.setValue(u"department_id", issue.isEmpty() ? QVariant() : issue.value(u"stock_department_id"));
    header_.post();

    // Id 0 means no receipt in this class; the read is made for its columns, into which the lines
    // below are appended.
    lines_ = dw_.getDataSet(receiptLinesSql(), {0});
    // The issue's lines with their main-stock receipt line and the unit's
    // pairing, in one read.
    const RecordSet issued = dw_.getDataSet(
        QStringLiteral("select od.*,od.qty_out as qty_in,sd.expire_date,sd.sum_price,sd.in_price,"
                       " c.pcu_icode,%1 as product_name,%2 as hosxp_name"
                       " from ds_stockout_detail od join ds_stockout o on o.ds_stockout_id=od.ds_stockout_id"
                       " left join ds_stockin_detail sd on sd.ds_stockin_detail_id=od.ds_stockin_detail_id"
                       " left join ds_pcu_icode c on c.icode=od.icode and c.department_id=?"
                       " left join ds_mainproduct p on p.icode=od.icode and p.warehouse_id=o.warehouse_id"
                       " left join s_drugitems s on s.icode=c.pcu_icode"
                       " where od.ds_stockout_id=? order by od.ds_stockout_detail_id")
            .arg(itemDisplayNameSql(QStringLiteral("p")), itemDisplayNameSql(QStringLiteral("s"))),
        {session_.dwDepartmentId, stockoutId_});
    // The walk moves the cursor, which the const result does not allow, so it runs on a copy.
    RecordSet row = issued;
    for (row.first(); !row.eof(); row.next()) {
        lines_.append();
        // The select names qty_out also as qty_in, so this copy by name carries the quantity over:
        // 20 issued becomes 20 received.
        copyRecordFields(row, lines_, true);
        // The copy brought in_price from the main-stock receipt line; the price of the issue line
        // replaces it.
        lines_.setValue(u"in_price", row.value(u"price"));
        const QString paired = row.value(u"pcu_icode").toString();
        // An unpaired line gets a null hosxp_icode and is counted below; it is reported but does
        // not stop the receipt.
        lines_.setValue(u"hosxp_icode", paired.isEmpty() ? QVariant() : QVariant(paired));
        // Provisional: replaced by a drawn key at the confirmation.
        lines_.setValue(u"ds_substockin_detail_id", row.value(u"ds_stockout_detail_id"));
        lines_.post();
        unpaired_ += paired.isEmpty() ? 1 : 0;
    }
    lines_.first();
    if (unpaired_ > 0)
        ui_.message(kUnpaired + QString::number(unpaired_) + QStringLiteral(" รายการ"));
}

void DwSubStockInEditor::setReceiptDate(const QDateTime& when)
{
    if (header_.state() == RecordSet::State::Browse)
        header_.edit();
    header_.setValue(u"ds_substockin_date", when);
}

bool DwSubStockInEditor::checkLines()
{
    const int expiry = lines_.requireField(u"expire_date");
    const int lot = lines_.requireField(u"lot_no");
    for (int r = 0; r < lines_.rowCount(); ++r) {
        if (lines_.isNullAt(r, expiry) || lines_.valueAt(r, expiry).toString().isEmpty()) {
            ui_.message(kNoExpiry);
            return false;
        }
    }
    for (int r = 0; r < lines_.rowCount(); ++r) {
        if (lines_.isNullAt(r, lot) || lines_.valueAt(r, lot).toString().isEmpty()) {
            ui_.message(kNoLot);
            return false;
        }
    }
    return true;
}

bool DwSubStockInEditor::confirm()
{
    // Pending edits are posted first, so the checks and the change log below see them.
    header_.post();
    lines_.post();
    if (!checkLines())
        return false;
    // Comes after the line checks, so a press they refuse is not taken as the first of the two.
    if (!secondPress_.pass(ui_))
        return false;
    if (!DocumentDate::confirm(header_.value(u"ds_substockin_date").toDate(), ui_, today_))
        return false;
    if (isNew()) {
        writeNew();
    } else {
        Transaction tx(dw_);
        // Just the header's changes are sent; edits made to the lines of an existing receipt are
        // not written.
        dw_.updateDeltas({{header_.changeLog(), QStringLiteral("select * from ds_substockin")}});
        tx.commit();
        // Follows the commit: if the update throws, the changes remain in the log for another try.
        header_.mergeChangeLog();
    }
    return true;
}

void DwSubStockInEditor::writeNew()
{
    // Works on copies, so a refusal or server error leaves header_ and lines_ as they were, with
    // receiptId_ still 0, and the user can confirm again.
    RecordSet header = header_;
    RecordSet lines = lines_;
    header.first();
    header.edit();
    header.setValue(u"input_date", QDateTime::currentDateTime());
    header.setValue(u"ds_substockin_type_code", QStringLiteral("00"));
    header.post();
    const qint64 stockoutId = stockoutId_;
    const QString number = issueNumber_;
    receiptId_ = saveNewOnlineReceipt(
        dw_, header, lines, session_.currentLoginName, [stockoutId, number](StockCardPosting& posting) {
            // The lock is requested ahead of the count. Without it, two workstations could both
            // count 0 and both write a receipt.
            posting.lockDocument(QStringLiteral("ds_stockout"), stockoutId);
            posting.require([stockoutId, number](DataSource& source) {
                // Any receipt of this issue found now was written after open() looked, so the
                // throw refuses the save.
                if (source.sqlInteger(
                        QStringLiteral("select count(*) from ds_substockin where ds_stockout_id=?"),
                        {stockoutId}) > 0)
                    throw UserError(QStringLiteral("ใบส่งของเลขที่ %1 รับเข้าแล้ว (ยืนยันรับจากเครื่องอื่น)").arg(number));
            });
        });
    header.mergeChangeLog();
    lines.mergeChangeLog();
    // Replaced only after the save has succeeded, so the editor then shows the rows as written.
    header_ = std::move(header);
    lines_ = std::move(lines);
}

}  // namespace orvane
