/*
 * Edits one goods receipt in memory and writes it through StockCardPosting. open must come first:
 * it loads or creates the single header row and an empty set of lines, which the other methods
 * then change at the line cursor. Each change of quantity, total or VAT rate leads back to one
 * pricing routine, so VAT and unit cost follow from the entered totals. save checks the rows, and
 * write numbers and prices copies of them, turns each line into a receipt movement and takes the
 * copies over once the posting has succeeded.
 */
#include "stock/StockInEditor.h"

#include "core/util/DocumentDate.h"
#include "core/util/UserError.h"
#include "stock/ItemDisplayName.h"
#include "stock/ItemLookup.h"
#include "stock/StockCardPosting.h"

namespace orvane {

const QString StockInEditor::kNormal = QStringLiteral("NORMAL");
const QString StockInEditor::kReturn = QStringLiteral("RETURN");
const QString StockInEditor::kNoExpiry = QStringLiteral("วันหทดอายุ มีค่าว่าง");
const QString StockInEditor::kNoLot = QStringLiteral("Lot No มีค่าว่าง");
const QString StockInEditor::kMustFill = QStringLiteral("ห้ามว่าง ");
const QString StockInEditor::kNoItem = QStringLiteral("กรุณาเลือกสินค้า");
const QString StockInEditor::kNoStore = QStringLiteral("กรุณาเลือกคลังที่รับเข้า");
// Thrown as a UserError from within the posting, where the messages for missing input go through
// ui_ instead.
const QString StockInEditor::kReturned = QStringLiteral("รายการคืนนี้ รับคืนเข้าคลังแล้ว");

namespace {

// Starts an edit only from the browse state, so an edit or insert already under way is continued.
void beginEdit(RecordSet& rows)
{
    if (rows.state() == RecordSet::State::Browse)
        rows.edit();
}

// The line at the cursor: VAT of its total at `rate` percent and the unit
// cost with VAT over received and free goods (free goods lower it). A line
// without quantity keeps its values.
void priceLineAtCursor(RecordSet& lines, double rate)
{
    const double quantity = lines.value(u"qty_in").toDouble() + lines.value(u"qty_free").toDouble();
    if (quantity == 0)
        return;
    // With 10 received, 2 free, a total of 1200 and a rate of 7, VAT is 84 and the unit cost is
    // 1200/12 + 84/12 = 107.
    const double sum = lines.value(u"sum_price").toDouble();
    const double vat = rate * sum / 100;
    lines.edit();
    lines.setValue(u"vat_price", vat);
    lines.setValue(u"in_price", sum / quantity + vat / quantity);
    lines.post();
}

// Pricing works at the cursor, so this walks all rows and then puts the cursor back where the user
// had it. A negative position means there was no current row to return to.
void priceAllLines(RecordSet& lines, double rate)
{
    const int at = lines.position();
    for (int r = 0; r < lines.rowCount(); ++r) {
        lines.moveTo(r);
        priceLineAtCursor(lines, rate);
    }
    if (at >= 0)
        lines.moveTo(at);
}

}  // namespace

StockInEditor::StockInEditor(DataSource& source, const SessionState& session, UiServices& ui)
    : source_(source), session_(session), ui_(ui)
{}

void StockInEditor::readSuppliers()
{
    suppliers_ = source_.getDataSet(
        QStringLiteral("select supplier_id, supplier_name from stock_supplier order by supplier_name"));
}

void StockInEditor::open(qint64 receiptId, const QString& type, const QDateTime& now)
{
    // Kept for the whole session of the editor: return lines and the date check at the save use
    // this day, not the clock.
    today_ = now.date();
    receiptId_ = 0;
    hosxpPrice_ = {};
    readSuppliers();
    stores_ = source_.getDataSet(
        QStringLiteral("select warehouse_id, warehouse_name from stock_warehouse order by warehouse_name"));
    header_ =
        source_.getDataSet(QStringLiteral("select * from ds_stockin where ds_stockin_id=?"), {receiptId});
    // An id that finds no receipt is treated like 0 and opens a new one. The type is held in type_
    // and reaches the header row only in write.
    if (header_.isEmpty()) {
        openedId_ = 0;
        type_ = type;
        header_.append();
        header_.setValue(u"ds_stockin_date", now);
        header_.setValue(u"vat", 0);
        header_.post();
    } else {
        openedId_ = receiptId;
        // Older receipts may hold null or "": they count as purchases.
        type_ = header_.value(u"in_type").toString() == kReturn ? kReturn : kNormal;
    }
    // Asking for receipt -1 yields the columns, including item_name, without rows, so the change
    // log later holds new lines only.
    lines_ = source_.getDataSet(QStringLiteral("select d.*, %1 as item_name from ds_stockin_detail d"
                                               " left join s_drugitems s on s.icode=d.icode"
                                               " where d.ds_stockin_id=?")
                                    .arg(itemDisplayNameSql(QStringLiteral("s"))),
                                {-1});
}

void StockInEditor::setHeader(QStringView field, const QVariant& value)
{
    beginEdit(header_);
    header_.setValue(field, value);
    header_.post();
}

void StockInEditor::setVat(double percent)
{
    setHeader(u"vat", percent);
    computeVat();
}

void StockInEditor::appendLine(const QDate& today)
{
    // Posts a pending edit first, so that the row count and the new number rest on finished rows.
    lines_.post();
    const int number = lines_.rowCount() + 1;
    lines_.append();
    // Only a placeholder within the editor; write replaces it with a drawn number.
    lines_.setValue(u"ds_stockin_detail_id", number);
    // A default the user can overwrite. It also means that a fresh line passes the expiry check
    // and is stopped by its missing lot number.
    lines_.setValue(u"expire_date", today.addDays(90));
    lines_.setValue(u"qty_in", 0);
    lines_.setValue(u"qty_free", 0);
    lines_.setValue(u"sum_price", 0);
    lines_.post();
}

bool StockInEditor::chooseItem(int row, const QString& displayName)
{
    // Looked up before the line is touched, so an unknown name changes nothing, not even the
    // cursor.
    const std::optional<ItemLookup::Item> item = ItemLookup(source_).byDisplayName(displayName);
    if (!item)
        return false;
    lines_.post();
    lines_.moveTo(row);
    lines_.edit();
    hosxpPrice_ = item->cost;
    const RecordSet unit = source_.getDataSet(
        QStringLiteral("select main_unit_name, item_per_main_unit from ds_product where icode=?"),
        {item->icode});
    // Without a main unit the quantities go back to 0, so that none converted with the previous
    // item's factor remains. With a main unit they stay until the user edits them.
    if (unit.isEmpty() || unit.isNull(0)) {
        lines_.setValue(u"main_unit_name", QString());
        lines_.setValue(u"qty_in", 0);
        lines_.setValue(u"main_qty_in", 0);
    } else {
        lines_.setValue(u"main_unit_name", unit.value(0));
    }
    // A missing factor becomes 0, and a main quantity entered later then converts to 0 sub units.
    lines_.setValue(u"item_per_main", unit.isEmpty() || unit.isNull(1) ? 0 : unit.asInteger(1));
    lines_.setValue(u"icode", item->icode);
    lines_.setValue(u"item_name", item->name);
    // A lot number belongs to the goods of one item, so it must be entered again; checkLines
    // refuses the line until it is.
    lines_.setValue(u"lot_no", QVariant());
    lines_.post();
    return true;
}

void StockInEditor::lineEdited(int row, QStringView field)
{
    lines_.post();
    if (row < 0 || row >= lines_.rowCount())
        return;
    lines_.moveTo(row);
    if (field == u"main_qty_in") {
        lines_.edit();
        // 3 main units of 12 give 36 in qty_in. With a null factor qty_in keeps its value, and
        // pricing goes on with that.
        if (!lines_.isNull(lines_.fieldIndex(u"item_per_main")))
            lines_.setValue(u"qty_in",
                            lines_.value(u"main_qty_in").toInt() * lines_.value(u"item_per_main").toInt());
        lines_.post();
        priceLine();
    } else if (field == u"sum_price" || field == u"qty_in" || field == u"qty_free") {
        priceLine();
    } else if (field == u"expire_date" || field == u"lot_no") {
        if (lines_.value(field).toString().trimmed().isEmpty())
            ui_.message(kMustFill);
    }
}

void StockInEditor::selectLine(int row)
{
    if (row < 0 || row >= lines_.rowCount())
        return;
    // Reads the cell by row number, so showing a price neither moves the cursor nor posts an edit
    // in progress.
    const QString icode = lines_.valueAt(row, lines_.fieldIndex(u"icode")).toString();
    hosxpPrice_ =
        icode.isEmpty()
            ? QVariant()
            : source_.sqlData(QStringLiteral("select cost from s_drugitems where icode=?"), {icode});
}

void StockInEditor::priceLine()
{
    priceLineAtCursor(lines_, header_.value(u"vat").toDouble());
}

void StockInEditor::computeVat()
{
    lines_.post();
    priceAllLines(lines_, header_.value(u"vat").toDouble());
}

bool StockInEditor::addReturnLine(const RecordSet& returnRows)
{
    if (returnRows.isEmpty() || returnRows.position() < 0)
        return false;
    const QVariant issueLine = returnRows.value(u"ds_substockout_detail_id");
    lines_.post();
    // Catches a repeat among the lines now in the editor. One saved earlier, on this or another
    // receipt, is found by the condition in write.
    if (lines_.locate(u"ds_substockout_detail_id", issueLine))
        return false;
    const int qty = returnRows.value(u"qty_out").toInt();
    const double price = returnRows.value(u"in_price").toDouble();
    // Leaves the cursor on the new line, which the values below then fill. The expiry default is
    // overwritten even by a null, which checkLines would report.
    appendLine(today_);
    lines_.edit();
    lines_.setValue(u"icode", returnRows.value(u"icode"));
    lines_.setValue(u"item_name", returnRows.value(u"name"));
    lines_.setValue(u"qty_in", qty);
    lines_.setValue(u"lot_no", returnRows.value(u"lot_no"));
    lines_.setValue(u"expire_date", returnRows.value(u"expire_date"));
    lines_.setValue(u"ds_substockout_detail_id", issueLine);
    lines_.setValue(u"in_price", price);
    // Every pricing run derives in_price from sum_price, so leaving the 0 set by appendLine would
    // wipe out the cost at the save. A price of 12.5 for 4 pieces gives 50.
    lines_.setValue(u"sum_price", price * qty);
    lines_.post();
    return true;
}

// Reports one problem at a time: all lines are tested for expiry dates, then for lot numbers, then
// for items, and the store comes last.
bool StockInEditor::checkLines()
{
    const int expiry = lines_.fieldIndex(u"expire_date");
    const int lot = lines_.fieldIndex(u"lot_no");
    const int icode = lines_.fieldIndex(u"icode");
    if (lines_.isEmpty()) {
        ui_.message(kNoItem);
        return false;
    }
    for (int r = 0; r < lines_.rowCount(); ++r)
        if (lines_.isNullAt(r, expiry)) {
            ui_.message(kNoExpiry);
            return false;
        }
    for (int r = 0; r < lines_.rowCount(); ++r)
        if (lines_.valueAt(r, lot).toString().trimmed().isEmpty()) {
            ui_.message(kNoLot);
            return false;
        }
    // A card line needs its item and its store.
    for (int r = 0; r < lines_.rowCount(); ++r)
        if (lines_.valueAt(r, icode).toString().isEmpty()) {
            ui_.message(kNoItem);
            return false;
        }
    // A store not chosen yet is null, which converts to 0 and is caught here too.
    if (header_.value(u"warehouse_id").toLongLong() <= 0) {
        ui_.message(kNoStore);
        return false;
    }
    return true;
}

bool StockInEditor::save()
{
    // Posts cells still being edited, so that the checks and the copies in write see what the user
    // typed last.
    header_.post();
    lines_.post();
    if (!checkLines())
        return false;
    if (!DocumentDate::confirm(header_.value(u"ds_stockin_date").toDate(), ui_, today_))
        return false;
    write();
    return true;
}

void StockInEditor::write()
{
    // Work on copies: a refused save leaves the editor as the user left it.
    RecordSet header = header_;
    RecordSet lines = lines_;
    const qint64 receiptId =
        openedId_ > 0 ? openedId_ : source_.serialNumber(QStringLiteral("ds_stockin_id"));
    header.first();
    header.edit();
    // The number, input time and type are set once, on a new receipt. The staff name below is
    // replaced at each save and so shows who saved last.
    if (openedId_ == 0) {
        header.setValue(u"ds_stockin_id", receiptId);
        header.setValue(u"input_date", QDateTime::currentDateTime());
        header.setValue(u"in_type", type_);
    }
    header.setValue(u"staff", session_.currentLoginName);
    header.post();
    const qint64 store = header.value(u"warehouse_id").toLongLong();
    const QDateTime when = header.value(u"ds_stockin_date").toDateTime();

    // Priced again because the header can be changed through header() without computeVat being
    // called.
    priceAllLines(lines, header.value(u"vat").toDouble());

    StockCardPosting posting(source_, CardBook::mainStock());
    // Drawn before the posting is filled, because each movement needs its line's final number.
    const std::vector<qint64> ids =
        source_.serialNumbers(QStringLiteral("ds_stockin_detail_id"), lines.rowCount());
    std::vector<qint64> returned;
    for (int r = 0; r < lines.rowCount(); ++r) {
        lines.moveTo(r);
        lines.edit();
        lines.setValue(u"ds_stockin_id", receiptId);
        lines.setValue(u"ds_stockin_detail_id", ids[std::size_t(r)]);
        lines.post();
        // Only return lines name an issue line; purchases leave the field null and need no
        // condition.
        if (!lines.isNull(lines.fieldIndex(u"ds_substockout_detail_id")))
            returned.push_back(lines.value(u"ds_substockout_detail_id").toLongLong());
        CardMovement m;
        m.kind = CardMovement::Kind::Receipt;
        m.icode = lines.value(u"icode").toString();
        m.store = store;
        // Each receipt line is a lot of its own, so the lot id and the document line id are the
        // same number.
        m.lotId = ids[std::size_t(r)];
        m.lotNo = lines.value(u"lot_no").toString();
        m.documentLineId = ids[std::size_t(r)];
        m.qty = lines.value(u"qty_in").toInt();
        m.freeQty = lines.value(u"qty_free").toInt();
        m.when = when;
        m.staff = session_.currentLoginName;
        // A quantity below 1 throws here, before any lock is taken, and the copies are simply
        // dropped.
        posting.add(m);
    }
    for (const qint64 issueLine : returned) {
        posting.lockDocument(QStringLiteral("ds_substockout_detail"), issueLine);
        // Runs under the lock and before this receipt's lines are written, so they are not
        // counted: a count above 0 means that an earlier receipt took the goods back. The id is
        // captured by value, as each condition needs its own.
        posting.require([issueLine](DataSource& s) {
            if (s.sqlInteger(
                    QStringLiteral("select count(*) from ds_stockin_detail where ds_substockout_detail_id=?"),
                    {issueLine}) > 0)
                throw UserError(kReturned);
        });
    }
    // The header comes before the lines, so the receipt row exists by the time the lines that
    // refer to it are applied.
    posting.save({{header.changeLog(), QStringLiteral("select * from ds_stockin")},
                  {lines.changeLog(), QStringLiteral("select * from ds_stockin_detail")}});
    // Reached only when the posting has committed; an exception above leaves the editor's own rows
    // and receiptId_ unchanged.
    header.mergeChangeLog();
    lines.mergeChangeLog();
    header_ = std::move(header);
    lines_ = std::move(lines);
    receiptId_ = receiptId;
}

}  // namespace orvane
