/*
 * Builds a new sub-stock issue in memory and writes it, with its stock card movements, in one
 * save. open() prepares an empty header and line set; the receiver and store go into the header,
 * and lots pass from the picker through entry_ into lines_. save() runs the checks and then
 * write(), which numbers copies of both sets and puts them in place of the originals once the
 * posting has succeeded. Until then issueId_ stays 0.
 */
#include "online/DwSubStockOutEditor.h"

#include "core/util/DocumentDate.h"
#include "core/util/ThaiCalendar.h"
#include "online/SummaryLotLimit.h"
#include "stock/ItemDisplayName.h"
#include "stock/StockCardPosting.h"

namespace orvane {

const QString DwSubStockOutEditor::kReturnToStore = QStringLiteral("คืนคลังใหญ่");
const QString DwSubStockOutEditor::kChooseStore = QStringLiteral("กรุณาเลือกคลังที่จ่าย");
const QString DwSubStockOutEditor::kNoReceipt = QStringLiteral("ผิดพลาด สินค้านี้ ไม่มีการรับเข้า ติดต่อผู้พัฒนา ");
const QString DwSubStockOutEditor::kQuantityMissing = QStringLiteral("กรุณาระบุจำนวนจ่าย");
const QString DwSubStockOutEditor::kNoLines = QStringLiteral("กรุณาเลือกสินค้า");
const QString DwSubStockOutEditor::kNoReceiver = QStringLiteral("กรุณาเลือกจ่ายไปยัง ");

namespace {

const QString kDocumentPrefix = QStringLiteral("ds_substockout_doc_");

// Lets a caller set header fields whether or not an edit or append is already open; only a set
// that is just being browsed is switched to editing.
void beginEdit(RecordSet& rows)
{
    if (rows.state() == RecordSet::State::Browse)
        rows.edit();
}

}  // namespace

DwSubStockOutEditor::DwSubStockOutEditor(DataSource& dw, const SessionState& session, UiServices& ui)
    : dw_(dw),
      session_(session),
      ui_(ui),
      entry_({QStringLiteral("ds_substockin_detail_id"), QStringLiteral("ds_substockout_detail_id"),
              QStringLiteral("out_price"), kQuantityMissing})
{}

// Starts over completely: the entry panel, the two-press state and the last issue id are cleared,
// so one editor can be opened again for another issue.
void DwSubStockOutEditor::open(qint64 departmentId, const QDateTime& now)
{
    departmentId_ = departmentId;
    today_ = now.date();
    issueId_ = 0;
    secondPress_ = {};
    entry_.reset();
    warehouses_ = dw_.getDataSet(
        QStringLiteral("select warehouse_id,warehouse_name from stock_warehouse order by warehouse_name"));
    departmentName_ = dw_.sqlString(
        QStringLiteral("select department_name from stock_department where department_id=?"), {departmentId});
    // The unit's receivers, and those every unit shares (department 0).
    receivers_ = dw_.getDataSet(
        QStringLiteral("select ds_paysubto_code,name from ds_paysubto where department_id in (?,0)"
                       " order by ds_paysubto_code,department_id desc"),
        {departmentId});
    // Id 0 is asked for to get the table's columns for a new row; the real id is drawn in write().
    header_ = dw_.getDataSet(QStringLiteral("select * from ds_substockout where ds_substockout_id=?"), {0});
    const int year = buddhistYear(now.date().year());
    header_.append();
    // The number is only peeked at for display. write() draws the real one, so the saved number
    // can differ when another issue was saved in the meantime.
    header_.setValue(
        u"ds_doc_no",
        documentNumber(year, int(dw_.peekSerialNumber(documentCounterName(kDocumentPrefix, year)))));
    header_.setValue(u"ds_substockout_date", now);
    header_.setValue(u"staff", session_.currentLoginName);
    header_.setValue(u"stock_department_id", departmentId);
    header_.post();
    lines_ =
        dw_.getDataSet(QStringLiteral("select d.*,%1 as name from ds_substockout_detail d"
                                      " left join ds_subproduct sp on sp.icode=d.icode and sp.department_id=?"
                                      " where d.ds_substockout_id=?")
                           .arg(itemDisplayNameSql(QStringLiteral("sp"))),
                       {departmentId, 0});
}

// An unknown name clears the receiver code, which save() then refuses. The result depends on the
// name alone, not on whether the receiver was found.
bool DwSubStockOutEditor::chooseReceiver(const QString& name)
{
    beginEdit(header_);
    header_.setValue(u"ds_paysubto_code",
                     receivers_.locate(u"name", name) ? receivers_.value(u"ds_paysubto_code") : QVariant());
    header_.post();
    const bool returning = name == kReturnToStore;
    // A store belongs only to a return, so one chosen earlier is cleared when another receiver is
    // picked.
    if (!returning) {
        header_.edit();
        header_.setValue(u"warehouse_id", QVariant());
        header_.post();
    }
    return returning;
}

void DwSubStockOutEditor::chooseWarehouse(const QString& name)
{
    beginEdit(header_);
    header_.setValue(u"warehouse_id", warehouses_.locate(u"warehouse_name", name)
                                          ? warehouses_.value(u"warehouse_id")
                                          : QVariant());
    header_.post();
}

bool DwSubStockOutEditor::canPick()
{
    if (departmentId_ > 0)
        return true;
    ui_.message(kChooseStore);
    return false;
}

// A row without a receipt line id is refused with a message because the card line and the lot
// limit need that id. Otherwise the lot's balance is offered as the quantity.
void DwSubStockOutEditor::takeLot(const RecordSet& pickerRows)
{
    if (!entry_.take(pickerRows, u"in_price"))
        return;
    if (entry().lotId <= 0) {
        ui_.message(kNoReceipt);
        return;
    }
    entry_.offer(pickerRows.value(u"qty_balance").toInt(), ui_);
}

bool DwSubStockOutEditor::putEntry()
{
    return entry_.put(lines_, ui_);
}

void DwSubStockOutEditor::selectLine(int row)
{
    entry_.select(lines_, row);
}

bool DwSubStockOutEditor::save()
{
    // Edits still open are posted first, so that the checks and the copies made in write() see
    // them.
    header_.post();
    lines_.post();
    if (lines_.isEmpty()) {
        ui_.message(kNoLines);
        return false;
    }
    if (header_.value(u"ds_paysubto_code").toString().isEmpty()) {
        ui_.message(kNoReceiver);
        return false;
    }
    // This comes after the checks for lines and receiver, so a press that fails one of them does
    // not count towards the two.
    if (!secondPress_.pass(ui_))
        return false;
    // today_ is the day open() was given, so an editor left open past midnight still compares with
    // that day.
    if (!DocumentDate::confirm(header_.value(u"ds_substockout_date").toDate(), ui_, today_))
        return false;
    write();
    return true;
}

void DwSubStockOutEditor::write()
{
    // Work on copies: a refused save leaves the editor as the user left it.
    RecordSet header = header_;
    RecordSet lines = lines_;
    const QDateTime when = header.value(u"ds_substockout_date").toDateTime();
    // The number series follows the document's date, not today's: an issue dated 30 December 2024
    // takes its number from the counter of 2567 even when saved in January.
    const int year = buddhistYear(when.date().year());
    // The ids and numbers are drawn before the posting, so another try after a refused save draws
    // new ones.
    const qint64 issueId = dw_.serialNumber(QStringLiteral("ds_substockout_id"));
    header.first();
    header.edit();
    header.setValue(u"ds_substockout_id", issueId);
    header.setValue(u"input_date", QDateTime::currentDateTime());
    header.setValue(u"stock_department_id", departmentId_);
    header.setValue(u"ds_doc_no",
                    documentNumber(year, int(dw_.serialNumber(documentCounterName(kDocumentPrefix, year)))));
    header.post();

    StockCardPosting posting(dw_, CardBook::onlineSubStock());
    const SummaryLotLimit limit;
    posting.limitIssues(limit);
    // One id per line is reserved in a single call. ids[r] goes both into line r and into its card
    // movement, which ties the two together.
    const std::vector<qint64> ids =
        dw_.serialNumbers(QStringLiteral("ds_substockout_detail_id"), lines.rowCount());
    for (int r = 0; r < lines.rowCount(); ++r) {
        lines.moveTo(r);
        lines.edit();
        lines.setValue(u"ds_substockout_id", issueId);
        lines.setValue(u"ds_substockout_detail_id", ids[std::size_t(r)]);
        lines.post();
        CardMovement m;
        m.kind = CardMovement::Kind::Issue;
        m.icode = lines.value(u"icode").toString();
        m.store = departmentId_;
        m.lotNo = lines.value(u"lot_no").toString().trimmed();
        m.documentLineId = ids[std::size_t(r)];
        m.subReceiptLineId = lines.value(u"ds_substockin_detail_id").toLongLong();
        m.qty = lines.value(u"qty_out").toInt();
        m.when = when;
        m.staff = session_.currentLoginName;
        posting.add(m);
    }
    // The header and line changes are handed to the posting so that they are stored together with
    // the card lines. Each select names the table its change log belongs to.
    posting.save({{header.changeLog(), QStringLiteral("select * from ds_substockout")},
                  {lines.changeLog(), QStringLiteral("select * from ds_substockout_detail")}});
    // Reached only when the save did not throw. Merging clears the pending changes, so the sets
    // moved into the editor count as stored.
    header.mergeChangeLog();
    lines.mergeChangeLog();
    header_ = std::move(header);
    lines_ = std::move(lines);
    issueId_ = issueId;
}

}  // namespace orvane
