/*
 * Edits one requisition in memory and writes it to the data-centre server in a single transaction.
 * open() loads the header and lines or starts a new requisition with provisional numbers; lines
 * then come from the item picker or from two fills, one by reorder point and one by consumption.
 * save() posts both record sets, runs the checks, asks for confirmation and only then lets write()
 * draw the final numbers. openedId_ tells the two cases apart: it is 0 until a new requisition has
 * been committed.
 */
#include "online/DwPrListEditor.h"

#include "core/util/BusyGuard.h"
#include "core/util/DocumentDate.h"
#include "core/util/ThaiCalendar.h"
#include "online/ProvisionalLineId.h"
#include "online/SummaryBalance.h"
#include "stock/ItemDisplayName.h"
#include "stock/QuantityRule.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace orvane {

const QString DwPrListEditor::kChooseStore = QStringLiteral("กรุณาเลือก คลังที่เบิก ");
const QString DwPrListEditor::kChooseStoreFirst = QStringLiteral("กรุณาเลือกคลังที่เบิก");
const QString DwPrListEditor::kQuantityMissing = QStringLiteral("จำนวนสินค้าที่เบิก ไม่ครบทุกรายการ");
const QString DwPrListEditor::kDuplicates = QStringLiteral("มีรหัสซ้ำดังนี้ ");
const QString DwPrListEditor::kAccepted = QStringLiteral("รับใบเบิกแล้ว แก้ไขไม่ได้ ");

namespace {

const QString kRequisitionCounter = QStringLiteral("ds_subrequisition_id");
const QString kLineCounter = QStringLiteral("ds_subrequisition_detail_id");
// Completed with the year by documentCounterName(), so document numbers are counted per year,
// unlike the two counters above.
const QString kDocumentPrefix = QStringLiteral("ds_subrequisition_doc_");

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

int toInt(const QVariant& v)
{
    return isNull(v) ? 0 : v.toInt();
}

// Starts an edit only from Browse, so a row that was just appended stays an insert.
void beginEdit(RecordSet& rows)
{
    if (rows.state() == RecordSet::State::Browse)
        rows.edit();
}

}  // namespace

DwPrListEditor::DwPrListEditor(DataSource& dw, DataSource& local, const SessionState& session, UiServices& ui)
    : dw_(dw), local_(local), session_(session), ui_(ui)
{}

void DwPrListEditor::open(qint64 departmentId, qint64 requisitionId, const QDate& today)
{
    departmentId_ = departmentId;
    openedId_ = requisitionId;
    today_ = today;
    secondPress_ = {};
    foundIcode_.clear();
    storeLocked_ = false;
    warehouseId_ = 0;

    warehouses_ = dw_.getDataSet(
        QStringLiteral("select warehouse_id,warehouse_name from stock_warehouse order by warehouse_name"));
    header_ = dw_.getDataSet(QStringLiteral("select * from ds_subrequisition where ds_subrequisition_id=?"),
                             {requisitionId});
    if (!header_.isEmpty()) {
        header_.first();
        requisitionId_ = requisitionId;
        // An existing requisition keeps its store: the picker and the
        // reorder fill work on it.
        warehouseId_ = header_.asInteger(header_.requireField(u"warehouse_id"));
        storeLocked_ = true;
        header_.edit();
    } else {
        // Also reached when a requisition id was given but no row was found. Clearing the id makes
        // isNew() true and the lines query below look for 0 instead of the missing id.
        openedId_ = 0;
        const int year = buddhistYear(today.year());
        // Peeked numbers are for display until the save; write() replaces both the id and the
        // document number with drawn ones.
        requisitionId_ = dw_.peekSerialNumber(kRequisitionCounter);
        header_.append();
        header_.setValue(u"ds_subrequisition_id", requisitionId_);
        header_.setValue(u"ds_subrequisition_date", today);
        header_.setValue(u"ds_use_date", today);
        header_.setValue(
            u"ds_doc_no",
            documentNumber(year, int(dw_.peekSerialNumber(documentCounterName(kDocumentPrefix, year)))));
        header_.setValue(u"department_id", departmentId);
    }
    // For a new requisition this runs with id 0, which still gives lines_ the table's columns for
    // the lines to be appended.
    lines_ =
        dw_.getDataSet(QStringLiteral("select * from ds_subrequisition_detail where ds_subrequisition_id=?"
                                      " order by ds_subrequisition_detail_id"),
                       {openedId_});
}

bool DwPrListEditor::chooseWarehouse(const QString& warehouseName)
{
    if (storeLocked_)
        return false;
    warehouseId_ = warehouses_.locate(u"warehouse_name", warehouseName)
                       ? warehouses_.asInteger(warehouses_.requireField(u"warehouse_id"))
                       : 0;
    // A fill may have posted the header since it was opened, so it has to be put back into edit
    // before the store is set.
    beginEdit(header_);
    header_.setValue(u"warehouse_id", warehouseId_);
    storeLocked_ = true;
    return true;
}

qint64 DwPrListEditor::provisionalLineId() const
{
    return orvane::provisionalLineId(dw_, kLineCounter, departmentId_, lines_.rowCount());
}

void DwPrListEditor::appendLine()
{
    // The current line is posted before the id is worked out, because the id depends on the row
    // count.
    lines_.post();
    const qint64 id = provisionalLineId();
    lines_.append();
    lines_.setValue(u"ds_subrequisition_id", requisitionId_);
    lines_.setValue(u"ds_subrequisition_detail_id", id);
}

// Units and minimum of an item in the local database. When several departments carry the item, the
// one with the lowest department_id counts; an unknown or empty code gives no unit and a minimum
// of 0.
DwPrListEditor::LocalItem DwPrListEditor::localItem(const QString& icode)
{
    LocalItem item;
    if (icode.isEmpty())
        return item;
    RecordSet rows = local_.getDataSet(
        QStringLiteral(
            "select units,item_min from ds_subproduct where icode=? order by department_id limit 1"),
        {icode});
    if (!rows.isEmpty()) {
        rows.first();
        item.units = rows.asString(0);
        item.itemMin = toInt(rows.value(1));
    }
    return item;
}

// Reads the whole table at once, which spares the fills a query per line. The sort by
// department_id and keeping the first row of each code follow the same rule as localItem(), so
// both give the same unit for an item.
QHash<QString, DwPrListEditor::LocalItem> DwPrListEditor::localItems()
{
    QHash<QString, LocalItem> items;
    const RecordSet rows = local_.getDataSet(
        QStringLiteral("select icode,units,item_min from ds_subproduct order by icode,department_id"));
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString icode = rows.valueAt(r, 0).toString();
        if (!items.contains(icode))
            items.insert(icode, {rows.valueAt(r, 1).toString(), toInt(rows.valueAt(r, 2))});
    }
    return items;
}

// Writes into the current line, which must already be in edit or insert, and leaves posting to the
// caller. The unit comes from the local database, while the minimum is passed separately:
// pickItem() gives the local one, the two fills the data centre's.
void DwPrListEditor::setLine(const QString& icode, const QString& name, const LocalItem& local, int itemMin,
                             int balance, int qty)
{
    lines_.setValue(u"icode", icode);
    lines_.setValue(u"product_name", name);
    lines_.setValue(u"unit_name", local.units);
    lines_.setValue(u"item_min", itemMin);
    lines_.setValue(u"balance", balance);
    lines_.setValue(u"qty_in", qty);
}

// Overwrites the current line and appends one only when there is none. With a minimum of 50, a
// balance of 20 asks for 30 and a balance of 60 asks for 0. A cancelled picker has an empty code,
// which blanks the line's item and sets its figures to 0.
void DwPrListEditor::pickItem(const PickedItem& item)
{
    if (lines_.isEmpty())
        appendLine();
    beginEdit(lines_);
    const LocalItem local = localItem(item.icode);
    const int balance = item.icode.isEmpty() ? 0 : latestSummaryBalance(dw_, item.icode, departmentId_);
    setLine(item.icode, item.icode.isEmpty() ? QString() : item.name, local, local.itemMin, balance,
            std::max(0, local.itemMin - balance));
    lines_.post();
}

int DwPrListEditor::fillFromReorderPoints()
{
    // Posted first, so that the store is read from the header as it now stands and not from an
    // earlier choice.
    header_.post();
    warehouseId_ = toInt(header_.value(u"warehouse_id"));
    if (warehouseId_ <= 0) {
        ui_.message(kChooseStoreFirst);
        return -1;
    }
    BusyGuard busy(ui_);
    // One statement: each item's balance of its own latest summary, kept
    // when below the unit's minimum. The unit's summaries are ranked newest
    // first once; an item's latest is the best rank among its lines, so only
    // that summary's lines are summed.
    const QString rankedSummaries = QStringLiteral(
        "(select substock_summary_code,row_number() over (order by peroid_year desc,peroid_month desc) as rn"
        " from ds_substock_summary where department_id=?)");
    // The ranking subquery is inserted twice and has a placeholder of its own, so the department
    // is bound for both copies; the values must stay in the order of the question marks in the
    // finished text. Items without a summary line drop out through the joins, and a balance equal
    // to the minimum is not below it, so the quantities asked are above 0.
    const RecordSet rows = dw_.getDataSet(
        QStringLiteral("select s.icode,s.item_min,s.item_max,%1 as name,b.balance from ("
                       " select d.icode,%2 as balance,min(d.name) as line_name from ("
                       " select d.icode,min(h.rn) as rn from ds_substock_summary_detail d"
                       " join %3 h on h.substock_summary_code=d.substock_summary_code"
                       " where d.department_id=? and d.icode in"
                       " (select icode from ds_mainproduct where warehouse_id=? and pcu=\"Y\")"
                       " group by d.icode) latest"
                       " join %3 h on h.rn=latest.rn"
                       " join ds_substock_summary_detail d on d.substock_summary_code=h.substock_summary_code"
                       " and d.department_id=? and d.icode=latest.icode"
                       " group by d.icode) b"
                       " join ds_subproduct s on s.icode=b.icode and s.department_id=?"
                       " where b.balance<s.item_min"
                       " order by b.line_name,s.icode")
            .arg(itemDisplayNameSql(QStringLiteral("s")), summaryBalanceSql(), rankedSummaries),
        {departmentId_, departmentId_, warehouseId_, departmentId_, departmentId_, departmentId_});
    const QHash<QString, LocalItem> local = localItems();
    lines_.post();
    // Peeked once for the whole fill; the ids below differ because the row count grows with each
    // appended line.
    const qint64 next = dw_.peekSerialNumber(kLineCounter);
    bool ok = false;
    // The department id with 9999 written after it: department 12 gives 129999. With a next number
    // of 500 and three lines present, the first new line gets 3 + 500 + 129999 = 130502. A number
    // too long for 64 bits clears ok, and a random offset is used instead. These ids last only
    // until write() replaces them.
    const qint64 tail = (QString::number(departmentId_) + QStringLiteral("9999")).toLongLong(&ok);
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString icode = rows.valueAt(r, 0).toString();
        const int itemMin = toInt(rows.valueAt(r, 1));
        const int balance = toInt(rows.valueAt(r, 4));
        const qint64 id = lines_.rowCount() + next +
                          (ok ? tail : departmentId_ + QRandomGenerator::global()->bounded(999999));
        // Lines already present are not compared, so an item that is asked for twice comes to
        // light in checkDuplicates() at the save.
        lines_.append();
        lines_.setValue(u"ds_subrequisition_id", requisitionId_);
        lines_.setValue(u"ds_subrequisition_detail_id", id);
        setLine(icode, rows.valueAt(r, 3).toString(), local.value(icode), itemMin, balance,
                itemMin - balance);
        lines_.post();
        ui_.processEvents();
    }
    return rows.rowCount();
}

// Builds a new suggestion in place of any earlier one. It goes by the requisition's own date and
// falls back to the opening day when that date is missing or invalid.
void DwPrListEditor::computeConsumption()
{
    const QDate date = header_.value(u"ds_subrequisition_date").toDate();
    consumption_.emplace(dw_, departmentId_);
    consumption_->compute(date.isValid() ? date : today_);
}

QVariant DwPrListEditor::suggestedQuantity(const QString& icode) const
{
    const ConsumptionSuggestion::Item* item = consumption_ ? consumption_->item(icode) : nullptr;
    return item ? QVariant(item->suggested) : QVariant();
}

void DwPrListEditor::setTargetMonths(int months)
{
    ConsumptionSuggestion::writeTargetMonths(dw_, departmentId_, months);
    computeConsumption();
}

int DwPrListEditor::fillFromConsumption()
{
    header_.post();
    warehouseId_ = toInt(header_.value(u"warehouse_id"));
    if (warehouseId_ <= 0) {
        ui_.message(kChooseStoreFirst);
        return -1;
    }
    BusyGuard busy(ui_);
    if (!consumption_)
        computeConsumption();
    // Two passes follow: the first updates the lines already there, the second appends the store's
    // remaining suggested items.
    lines_.post();
    int filled = 0;
    QSet<QString> asked;
    const int icodeField = lines_.requireField(u"icode");
    for (int r = 0; r < lines_.rowCount(); ++r) {
        const QString icode = lines_.valueAt(r, icodeField).toString();
        // Remembered before the suggestion is looked at, so an item whose line keeps its own
        // quantity is not appended a second time below.
        asked.insert(icode);
        // An item without figures gives a null value, which reads as 0 and is skipped.
        const int suggested = suggestedQuantity(icode).toInt();
        if (suggested <= 0)
            continue;
        lines_.moveTo(r);
        lines_.edit();
        lines_.setValue(u"qty_in", suggested);
        lines_.post();
        ++filled;
    }
    const RecordSet offered =
        dw_.getDataSet(QStringLiteral("select s.icode,%1 as name,s.item_min from ds_subproduct s"
                                      " where s.department_id=? and s.icode in"
                                      " (select icode from ds_mainproduct where warehouse_id=? and pcu=\"Y\")"
                                      " order by name,s.icode")
                           .arg(itemDisplayNameSql(QStringLiteral("s"))),
                       {departmentId_, warehouseId_});
    const QHash<QString, LocalItem> local = localItems();
    for (int r = 0; r < offered.rowCount(); ++r) {
        const QString icode = offered.valueAt(r, 0).toString();
        const ConsumptionSuggestion::Item* item = consumption_->item(icode);
        if (asked.contains(icode) || !item || item->suggested <= 0)
            continue;
        appendLine();
        // The balance shown is the stock the suggestion was worked out from, not a fresh summary
        // lookup as in pickItem().
        setLine(icode, offered.valueAt(r, 1).toString(), local.value(icode), toInt(offered.valueAt(r, 2)),
                item->stock, item->suggested);
        lines_.post();
        ++filled;
    }
    return filled;
}

// Checks the header's value, since that is what gets written, rather than warehouseId_.
bool DwPrListEditor::checkStore()
{
    const QVariant store = header_.value(u"warehouse_id");
    if (isNull(store) || store.toString().isEmpty() || store.toLongLong() <= 0) {
        ui_.message(kChooseStore);
        return false;
    }
    return true;
}

// Stops at the first line that fails. A missing or zero quantity gets the general message, any
// other refusal the line's number counted from 1. A requisition without lines passes.
bool DwPrListEditor::checkQuantities()
{
    const int qty = lines_.requireField(u"qty_in");
    for (int r = 0; r < lines_.rowCount(); ++r) {
        const QVariant value = lines_.valueAt(r, qty);
        if (lines_.isNullAt(r, qty) || value.toDouble() == 0) {
            ui_.message(kQuantityMissing);
            return false;
        }
        if (!acceptedQuantity(value, QuantityRule::LineQuantity)) {
            ui_.message(quantityRefusal(r + 1, QuantityRule::LineQuantity));
            return false;
        }
    }
    return true;
}

// Counts each code from its own line downwards, so the last occurrence finds only itself and is
// not reported. A code on three lines counts 3, 2 and 1 and is listed twice, once per surplus
// line. Lines without a code count as equal to each other.
bool DwPrListEditor::checkDuplicates()
{
    foundIcode_.clear();
    const int field = lines_.requireField(u"icode");
    for (int r = 0; r < lines_.rowCount(); ++r) {
        const QString icode = lines_.valueAt(r, field).toString();
        int count = 0;
        for (int later = r; later < lines_.rowCount(); ++later)
            count += lines_.valueAt(later, field).toString() == icode ? 1 : 0;
        if (count > 1)
            foundIcode_ += QLatin1Char('\n') + icode;
    }
    if (!foundIcode_.isEmpty()) {
        ui_.message(kDuplicates + foundIcode_);
        return false;
    }
    return true;
}

bool DwPrListEditor::save()
{
    // The checks read the record sets, so values still being edited have to be posted first.
    header_.post();
    lines_.post();
    if (!checkStore() || !checkQuantities() || !checkDuplicates())
        return false;
    // Comes after the checks, so a press that fails one of them does not reach the gate.
    if (!secondPress_.pass(ui_))
        return false;
    // Both questions to the user are settled before the transaction starts, so no row lock is held
    // while an answer is awaited.
    if (!DocumentDate::confirm(header_.value(u"ds_subrequisition_date").toDate(), ui_, today_))
        return false;
    Transaction tx(dw_);
    if (acceptedOnServer()) {
        ui_.message(kAccepted);
        return false;
    }
    write();
    tx.commit();
    // Changes are cleared only after the commit. If the write throws, they stay pending and the
    // save can be tried again.
    header_.mergeChangeLog();
    lines_.mergeChangeLog();
    // From here on isNew() is false, so another save updates this requisition instead of drawing
    // new numbers. After a failed save the id stays 0 and the next attempt draws again.
    openedId_ = requisitionId_;
    return true;
}

// Has to run inside the transaction opened by save(), because the lock lasts only as long as that
// does. A new requisition has no row on the server to ask about.
bool DwPrListEditor::acceptedOnServer()
{
    if (isNew())
        return false;
    // Locks the row until the save commits: the hospital cannot accept it
    // half-way through.
    return dw_.sqlString(QStringLiteral("select accept_yn from ds_subrequisition where ds_subrequisition_id=?"
                                        " for update"),
                         {openedId_}) == QLatin1String("Y");
}

void DwPrListEditor::write()
{
    beginEdit(header_);
    if (isNew()) {
        requisitionId_ = dw_.serialNumber(kRequisitionCounter);
        // The year is that of the opening day, not of the date entered on the requisition.
        const int year = buddhistYear(today_.year());
        header_.setValue(u"ds_subrequisition_id", requisitionId_);
        header_.setValue(u"staff", session_.currentLoginName);
        header_.setValue(u"department_id", departmentId_);
        header_.setValue(
            u"ds_doc_no",
            documentNumber(year, int(dw_.serialNumber(documentCounterName(kDocumentPrefix, year)))));
    }
    // The approver is whoever saves while approve_yn is "Y"; saving with any other value clears
    // the name again.
    if (header_.asString(header_.requireField(u"approve_yn")) == QLatin1String("Y"))
        header_.setValue(u"staff_approve", session_.currentLoginName);
    else
        header_.setValue(u"staff_approve", QVariant());
    header_.post();

    if (!lines_.isEmpty()) {
        // All lines get newly drawn ids at each save, those read from the server included, with
        // one number reserved per row and assigned in row order. This also removes the provisional
        // ids and puts the final requisition id on lines that were appended under the peeked one.
        const std::vector<qint64> ids = dw_.serialNumbers(kLineCounter, lines_.rowCount());
        for (int r = 0; r < lines_.rowCount(); ++r) {
            lines_.moveTo(r);
            lines_.edit();
            lines_.setValue(u"ds_subrequisition_id", requisitionId_);
            lines_.setValue(u"ds_subrequisition_detail_id", ids[std::size_t(r)]);
            lines_.post();
        }
    }
    // Only record sets with changes are sent, both in one call.
    std::vector<DeltaTarget> targets;
    if (lines_.changeCount() > 0)
        targets.push_back({lines_.changeLog(), QStringLiteral("select * from ds_subrequisition_detail")});
    if (header_.changeCount() > 0)
        targets.push_back({header_.changeLog(), QStringLiteral("select * from ds_subrequisition")});
    if (!targets.empty())
        dw_.updateDeltas(targets);
}

}  // namespace orvane
