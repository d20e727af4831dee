/*
 * Builds one new issue in memory and writes it with its stock card lines. open() comes first: it
 * loads the lookup sets and starts the header; the choose methods, takeLot() and putEntry() then
 * fill header_, departmentId_ and lines_. save() checks these and hands over to write(), which
 * draws the real numbers, puts them into copies of both sets and posts one card movement per line.
 * The members take over the copies only after the posting has succeeded.
 */
#include "substock/SubStockOutEditor.h"

#include "core/util/ThaiCalendar.h"
#include "core/util/UserError.h"
#include "stock/IssueLimit.h"
#include "stock/ItemDisplayName.h"
#include "stock/StockCardPosting.h"
#include "substock/SubStockPermission.h"

namespace orvane {

const QString SubStockOutEditor::kReturnToStore = QStringLiteral("คืนคลังใหญ่");
const QString SubStockOutEditor::kChooseStore = QStringLiteral("กรุณาเลือกคลังที่จ่าย");
const QString SubStockOutEditor::kQuantityMissing = QStringLiteral("กรุณาระบะจำนวนจ่าย");
const QString SubStockOutEditor::kNoLines = QStringLiteral("กรุณาเลือกสินค้า");
const QString SubStockOutEditor::kNoReceiver = QStringLiteral("กรุณาเลือกจ่ายไปยัง ");

namespace {

// Passed with the Buddhist year to documentCounterName(), by open() to peek and by write() to
// draw; both must use the same prefix and year to reach the same counter.
const QString kDocumentPrefix = QStringLiteral("ds_substockout_doc_");

// A row already being inserted or edited is left in that state, so the choose methods can call
// this whether or not the last change was posted.
void beginEdit(RecordSet& rows)
{
    if (rows.state() == RecordSet::State::Browse)
        rows.edit();
}

}  // namespace

SubStockOutEditor::SubStockOutEditor(DataSource& source, const SessionState& session, UiServices& ui)
    : source_(source),
      session_(session),
      ui_(ui),
      entry_({QStringLiteral("ds_stockin_detail_id"), QStringLiteral("ds_substockout_detail_id"), QString(),
              kQuantityMissing})
{}

void SubStockOutEditor::open(const QDateTime& now)
{
    departmentId_ = 0;
    today_ = now.date();
    entry_.reset();
    departments_ = substockpermission::departments(source_, session_.currentLoginName);
    // One row per receiver code, even where the table holds several names for it. chooseReceiver()
    // looks up by name, so it finds a code only by the name kept here, the lowest one.
    receivers_ = source_.getDataSet(QStringLiteral(
        "select ds_paysubto_code, min(name) as name from ds_paysubto group by ds_paysubto_code "
        "order by ds_paysubto_code"));
    warehouses_ = source_.getDataSet(
        QStringLiteral("select warehouse_id, warehouse_name from stock_warehouse order by warehouse_name"));
    header_ =
        source_.getDataSet(QStringLiteral("select * from ds_substockout where ds_substockout_id=?"), {0});
    const int year = buddhistYear(now.date().year());
    header_.append();
    // Peeked for display only. Another workstation may save first, so the number write() draws can
    // differ from the one shown here.
    header_.setValue(
        u"ds_doc_no",
        documentNumber(year, int(source_.peekSerialNumber(documentCounterName(kDocumentPrefix, year)))));
    header_.setValue(u"ds_substockout_date", now);
    header_.setValue(u"staff", session_.currentLoginName);
    header_.post();
    lines_ = source_.getDataSet(QStringLiteral("select d.*, %1 as name from ds_substockout_detail d "
                                               "left join s_drugitems i on i.icode=d.icode "
                                               "where d.ds_substockout_id=?")
                                    .arg(itemDisplayNameSql(QStringLiteral("i"))),
                                {0});
}

void SubStockOutEditor::chooseDepartment(const QString& name)
{
    // locate() moves to the matching row, so value() then reads that row's id. An unknown name
    // gives 0, which canPick() and save() both refuse.
    departmentId_ =
        departments_.locate(u"department_name", name) ? departments_.value(u"department_id").toLongLong() : 0;
    // Lines picked from the sub-stock chosen before must not leave from this one.
    entry_.reset();
    entry_.entry().balanceLabel.clear();
    lines_.cancelUpdates();
}

bool SubStockOutEditor::chooseReceiver(const QString& name)
{
    beginEdit(header_);
    // An unknown name stores null, which save() reads as an empty code and refuses with
    // kNoReceiver.
    header_.setValue(u"ds_paysubto_code",
                     receivers_.locate(u"name", name) ? receivers_.value(u"ds_paysubto_code") : QVariant());
    const bool returning = name == kReturnToStore;
    // The store belongs only to a return to the main store. Without this, a store picked earlier
    // would be saved with another kind of receiver.
    if (!returning)
        header_.setValue(u"warehouse_id", QVariant());
    header_.post();
    return returning;
}

void SubStockOutEditor::chooseWarehouse(const QString& name)
{
    beginEdit(header_);
    header_.setValue(u"warehouse_id", warehouses_.locate(u"warehouse_name", name)
                                          ? warehouses_.value(u"warehouse_id")
                                          : QVariant());
    header_.post();
}

bool SubStockOutEditor::canPick()
{
    if (departmentId_ > 0)
        return true;
    ui_.message(kChooseStore);
    return false;
}

void SubStockOutEditor::takeLot(const RecordSet& pickerRows)
{
    // The balance is offered only when take() accepted the row, so a row that was not taken leaves
    // the quantity alone.
    if (entry_.take(pickerRows, u"last_price"))
        entry_.offer(pickerRows.value(u"qty_balance").toInt(), ui_);
}

bool SubStockOutEditor::putEntry()
{
    return entry_.put(lines_, ui_);
}

void SubStockOutEditor::selectLine(int row)
{
    entry_.select(lines_, row);
}

bool SubStockOutEditor::save()
{
    // Posts pending edits first, so that the checks and the copies in write() see them. The checks
    // stop at the first failure: with neither lines nor receiver, only kNoLines is shown.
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
    if (departmentId_ <= 0) {
        ui_.message(kChooseStore);
        return false;
    }
    write();
    return true;
}

void SubStockOutEditor::write()
{
    // Work on copies: a refused save leaves the editor as the user left it.
    RecordSet header = header_;
    RecordSet lines = lines_;
    const QDateTime when = header.value(u"ds_substockout_date").toDateTime();
    // The year of the opening day, as for the number shown, not of the save. An editor opened on
    // 31 December 2024 and saved the next morning still draws from the counter of 2567.
    const int year = buddhistYear(today_.year());
    const qint64 issueId = source_.serialNumber(QStringLiteral("ds_substockout_id"));
    header.first();
    header.edit();
    header.setValue(u"ds_substockout_id", issueId);
    header.setValue(u"input_date", QDateTime::currentDateTime());
    header.setValue(u"stock_department_id", departmentId_);
    header.setValue(
        u"ds_doc_no",
        documentNumber(year, int(source_.serialNumber(documentCounterName(kDocumentPrefix, year)))));
    header.post();

    StockCardPosting posting(source_, CardBook::subStock());
    const LotGroupLimit limit = LotGroupLimit::localSubStock();
    posting.limitIssues(limit);
    const QString login = session_.currentLoginName;
    const qint64 department = departmentId_;
    // The sub-stocks offered were read in open(), and the grant may have been withdrawn since, so
    // the save asks the table again. Login and department are captured by value, which keeps the
    // check independent of the editor's members.
    posting.require([login, department](DataSource& source) {
        if (!substockpermission::mayIssue(source, login, department))
            throw UserError(substockpermission::kNotPermitted);
    });
    // One id per line, in row order: ids[r] goes into line r and also into its card movement,
    // which ties the card line to its document line.
    const std::vector<qint64> ids =
        source_.serialNumbers(QStringLiteral("ds_substockout_detail_id"), lines.rowCount());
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
        m.lotId = lines.value(u"ds_stockin_detail_id").toLongLong();
        // Trimmed for the card only; the document line keeps the lot number as it was picked.
        m.lotNo = lines.value(u"lot_no").toString().trimmed();
        m.documentLineId = ids[std::size_t(r)];
        m.qty = lines.value(u"qty_out").toInt();
        m.when = when;
        m.staff = login;
        posting.add(m);
    }
    posting.save({{header.changeLog(), QStringLiteral("select * from ds_substockout")},
                  {lines.changeLog(), QStringLiteral("select * from ds_substockout_detail")}});
    // Once written, the changes are merged so that they no longer count as pending. If save()
    // throws, control never gets here and header_ and lines_ stay as they were.
    header.mergeChangeLog();
    lines.mergeChangeLog();
    header_ = std::move(header);
    lines_ = std::move(lines);
}

}  // namespace orvane
