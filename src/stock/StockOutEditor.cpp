/*
 * Builds an issue in memory and writes it in one posting. open() loads the header and an empty set
 * of lines; after a store and a destination are chosen, picked lots pass through entry_ into
 * lines_. save() runs the checks and hands over to write(), which fills copies of both record sets
 * and takes them over once the posting has succeeded. openedId_, set by open(), decides whether
 * write() creates an issue or adds to an existing one.
 */
#include "stock/StockOutEditor.h"

#include "core/util/DocumentDate.h"
#include "core/util/ThaiCalendar.h"
#include "core/util/UserError.h"
#include "stock/IssueLimit.h"
#include "stock/ItemDisplayName.h"
#include "stock/MainStoreDeletion.h"
#include "stock/StockCardPosting.h"

namespace orvane {

const QString StockOutEditor::kChooseStore = QStringLiteral("กรุณาเลือกคลังที่จ่าย");
const QString StockOutEditor::kChooseDepartment = QStringLiteral("กรุณาเลือกปลายทาง");
const QString StockOutEditor::kQuantityMissing = QStringLiteral("กรุณาระบะจำนวนจ่าย");
const QString StockOutEditor::kNoLines = QStringLiteral("กรุณาเลือกสินค้า");
const QString StockOutEditor::kDocumentPrefix = QStringLiteral("ds_stockout_doc_");

namespace {

// Calls edit() from Browse alone, so a row already being inserted or edited keeps its state and
// its pending values.
void beginEdit(RecordSet& rows)
{
    if (rows.state() == RecordSet::State::Browse)
        rows.edit();
}

}  // namespace

StockOutEditor::StockOutEditor(DataSource& source, const SessionState& session, UiServices& ui)
    : source_(source),
      session_(session),
      ui_(ui),
      entry_({QStringLiteral("ds_stockin_detail_id"), QStringLiteral("ds_stockout_detail_id"), QString(),
              kQuantityMissing})
{}

void StockOutEditor::open(qint64 issueId, const QDateTime& now)
{
    // Kept for the date check in save(), which therefore compares with the day the issue was
    // opened, even if the window stays open past midnight.
    today_ = now.date();
    issueId_ = 0;
    entry_.reset();
    stores_ = source_.getDataSet(
        QStringLiteral("select warehouse_id, warehouse_name from stock_warehouse order by warehouse_name"));
    departments_ =
        source_.getDataSet(QStringLiteral("select department_id, department_name from stock_department"
                                          " where status_active=\"Y\" order by department_name"));
    header_ =
        source_.getDataSet(QStringLiteral("select * from ds_stockout where ds_stockout_id=?"), {issueId});
    // An id without a row, 0 among them, is handled as a new issue.
    if (header_.isEmpty()) {
        openedId_ = 0;
        // The Buddhist year runs 543 ahead, so 2024 gives 2567. The year is part of what names the
        // counter, and the number shown here is provisional: write() draws the real one.
        const int year = buddhistYear(now.date().year());
        header_.append();
        header_.setValue(
            u"ds_doc_no",
            documentNumber(year, int(source_.peekSerialNumber(documentCounterName(kDocumentPrefix, year)))));
    } else {
        openedId_ = issueId;
        header_.edit();
    }
    // Applies to an existing issue too: its stored date and staff give way to the present time and
    // the current login.
    header_.setValue(u"ds_stockout_date", now);
    header_.setValue(u"staff", session_.currentLoginName);
    header_.post();
    // Asking for issue -1 brings the columns, name included, without the saved lines of the opened
    // issue. write() relies on this, as it gives each row in lines_ a new key.
    lines_ = source_.getDataSet(QStringLiteral("select d.*, %1 as name from ds_stockout_detail d"
                                               " left join s_drugitems s on s.icode=d.icode"
                                               " where d.ds_stockout_id=?")
                                    .arg(itemDisplayNameSql(QStringLiteral("s"))),
                                {-1});
}

void StockOutEditor::setDate(const QDateTime& when)
{
    beginEdit(header_);
    header_.setValue(u"ds_stockout_date", when);
    header_.post();
}

void StockOutEditor::chooseStore(const QString& name)
{
    // The entry and the pending lines hold lots picked from the former store's stock, so they
    // cannot stay when the store changes.
    entry_.reset();
    lines_.cancelUpdates();
    beginEdit(header_);
    // An unknown name stores 0, which canPick() refuses because it needs an id above 0.
    header_.setValue(u"warehouse_id",
                     stores_.locate(u"warehouse_name", name) ? stores_.value(u"warehouse_id") : QVariant(0));
    header_.post();
}

void StockOutEditor::chooseDepartment(const QString& name)
{
    beginEdit(header_);
    header_.setValue(u"stock_department_id", departments_.locate(u"department_name", name)
                                                 ? departments_.value(u"department_id")
                                                 : QVariant(0));
    header_.post();
}

// Serves both the picker and save(), so a store or destination reset to 0 after lots were picked
// still stops the save. The store is checked first; with both missing, its message is the one
// shown.
bool StockOutEditor::canPick()
{
    if (storeId() <= 0) {
        ui_.message(kChooseStore);
        return false;
    }
    if (departmentId() <= 0) {
        ui_.message(kChooseDepartment);
        return false;
    }
    return true;
}

void StockOutEditor::takeLot(const RecordSet& pickerRows)
{
    // Nothing is offered unless take() accepts the row. With a balance of 30 and a qty_balance of
    // 20 the offer is 20. The figures date from when the picker was loaded, so write() sets a
    // limit of its own as well.
    if (entry_.take(pickerRows, u"last_price"))
        entry_.offer(std::min(pickerRows.value(u"balance").toInt(), pickerRows.value(u"qty_balance").toInt()),
                     ui_);
}

bool StockOutEditor::putEntry()
{
    return entry_.put(lines_, ui_);
}

void StockOutEditor::selectLine(int row)
{
    entry_.select(lines_, row);
}

bool StockOutEditor::save()
{
    // Posting comes first so that values still being edited are in the rows when the checks read
    // them. The date question comes last, so the user is asked it only about an issue that is
    // otherwise complete.
    header_.post();
    lines_.post();
    if (lines_.isEmpty()) {
        ui_.message(kNoLines);
        return false;
    }
    if (!canPick())
        return false;
    if (!DocumentDate::confirm(header_.value(u"ds_stockout_date").toDate(), ui_, today_))
        return false;
    write();
    return true;
}

// Expects the checks of save() to have passed. Refusals and database errors leave as exceptions,
// before the members are assigned at the end.
void StockOutEditor::write()
{
    // Work on copies: a refused save leaves the editor as the user left it.
    RecordSet header = header_;
    RecordSet lines = lines_;
    const QDateTime when = header.value(u"ds_stockout_date").toDateTime();
    const qint64 store = header.value(u"warehouse_id").toLongLong();
    StockCardPosting posting(source_, CardBook::mainStock());
    const LotGroupLimit limit = LotGroupLimit::mainStore();
    posting.limitIssues(limit);

    qint64 issueId = openedId_;
    header.first();
    header.edit();
    // A new issue draws its id and its document number now. If open() showed 12 and another
    // workstation has since taken it, this issue gets a later number. The year comes from the
    // document's date, not from today, so a date moved into another year uses that year's counter.
    if (openedId_ == 0) {
        issueId = source_.serialNumber(QStringLiteral("ds_stockout_id"));
        const int year = buddhistYear(when.date().year());
        header.setValue(u"ds_stockout_id", issueId);
        header.setValue(u"input_date", QDateTime::currentDateTime());
        header.setValue(
            u"ds_doc_no",
            documentNumber(year, int(source_.serialNumber(documentCounterName(kDocumentPrefix, year)))));
    } else {
        // Adding to an issue hands the posting the document to lock and a condition that throws
        // once the issue is received. The condition captures the id by value, so it does not
        // depend on this function's variable when the posting runs it.
        posting.lockDocument(QStringLiteral("ds_stockout"), issueId);
        posting.require([issueId](DataSource& s) {
            if (MainStoreDeletion::isReceived(s, issueId))
                throw UserError(MainStoreDeletion::kReceived);
        });
    }
    header.post();

    // One call draws a key for each line, and ids[r] belongs to row r. The same key goes into the
    // card movement as documentLineId, which ties the card line to its issue line.
    const std::vector<qint64> ids =
        source_.serialNumbers(QStringLiteral("ds_stockout_detail_id"), lines.rowCount());
    for (int r = 0; r < lines.rowCount(); ++r) {
        lines.moveTo(r);
        lines.edit();
        lines.setValue(u"ds_stockout_id", issueId);
        lines.setValue(u"ds_stockout_detail_id", ids[std::size_t(r)]);
        lines.post();
        CardMovement m;
        m.kind = CardMovement::Kind::Issue;
        m.icode = lines.value(u"icode").toString();
        m.store = store;
        m.lotId = lines.value(u"ds_stockin_detail_id").toLongLong();
        m.lotNo = lines.value(u"lot_no").toString();
        m.documentLineId = ids[std::size_t(r)];
        m.qty = lines.value(u"qty_out").toInt();
        m.when = when;
        posting.add(m);
    }
    // The change logs carry the pending header and line rows to the posting along with the
    // movements added above. They are merged only after save() returns; merging earlier would
    // leave nothing pending to write.
    posting.save({{header.changeLog(), QStringLiteral("select * from ds_stockout")},
                  {lines.changeLog(), QStringLiteral("select * from ds_stockout_detail")}});
    header.mergeChangeLog();
    lines.mergeChangeLog();
    header_ = std::move(header);
    lines_ = std::move(lines);
    issueId_ = issueId;
}

}  // namespace orvane
