/*
 * Enters and saves receipts of goods that do not come from an issue. open() loads a receipt or
 * prepares a new one, and openedId_ records which: while it is 0, lines can be added and save()
 * goes through writeNew; otherwise save() sends the header's changes alone. The chosen type
 * decides which sources are offered and whether a source may stay on the header. Lines are started
 * by appendLine and filled by pickItem, and save() checks them before anything is written.
 */
#include "online/DwSubStockInIncomeEditor.h"

#include "core/util/DocumentDate.h"
#include "online/OnlineReceiptPosting.h"
#include "online/ProvisionalLineId.h"
#include "stock/QuantityRule.h"

namespace orvane {

const QString DwSubStockInIncomeEditor::kNoExpiry = QStringLiteral("วันหทดอายุ มีค่าว่าง");
const QString DwSubStockInIncomeEditor::kNoLot = QStringLiteral("Lot No มีค่าว่าง");
const QString DwSubStockInIncomeEditor::kNoItem = QStringLiteral("กรุณาเลือกสินค้า");
const QString DwSubStockInIncomeEditor::kSourceType = QStringLiteral("02");

namespace {

// Lets a setter be called whether or not the record is already open for change, as open() leaves
// the header in edit or append state and a refused save leaves it posted.
void beginEdit(RecordSet& rows)
{
    if (rows.state() == RecordSet::State::Browse)
        rows.edit();
}

}  // namespace

DwSubStockInIncomeEditor::DwSubStockInIncomeEditor(DataSource& dw, const SessionState& session,
                                                   UiServices& ui)
    : dw_(dw), session_(session), ui_(ui)
{}

QString DwSubStockInIncomeEditor::defaultReference(const QDateTime& now)
{
    // The minutes appear three times: at 14:07:09 the part after the dash is 140709, then 07, then
    // 7, giving 140709077. From minute 10 on the text is one character longer.
    const int minute = now.time().minute();
    return now.toString(QStringLiteral("yyyyMMdd-hhmmss")) +
           QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0')) + QString::number(minute);
}

void DwSubStockInIncomeEditor::open(qint64 departmentId, qint64 receiptId, const QDateTime& now)
{
    departmentId_ = departmentId;
    today_ = now.date();
    openedId_ = receiptId;
    secondPress_ = {};
    types_ =
        dw_.getDataSet(QStringLiteral("select * from ds_substockin_type order by ds_substockin_type_code"));
    // Needs departmentId_, set above. No type is chosen yet; chooseType reads the list again with
    // the real code.
    readSources({});
    header_ =
        dw_.getDataSet(QStringLiteral("select * from ds_substockin where ds_substockin_id=?"), {receiptId});
    if (!header_.isEmpty()) {
        header_.first();
        header_.edit();
        const QString type = header_.value(u"ds_substockin_type_code").toString();
        // Goes through chooseType, by the type's name, so the source list is read just as when a
        // user picks the type.
        if (types_.locate(u"ds_substockin_type_code", type))
            chooseType(types_.value(u"name").toString());
    } else {
        // A key that finds no receipt is handled as a new one; without this reset isNew() would be
        // false for it.
        openedId_ = 0;
        header_.append();
        // Only a provisional key for the lines to refer to; the key that counts is the one
        // writeNew gets back from the save.
        header_.setValue(u"ds_substockin_id", dw_.peekSerialNumber(QStringLiteral("ds_substockin_id")));
        header_.setValue(u"ds_substockin_date", now);
        header_.setValue(u"input_date", now);
        header_.setValue(u"department_id", departmentId);
        header_.setValue(u"staff", session_.currentLoginName);
        header_.setValue(u"ds_doc_no", defaultReference(now));
    }
    // Uses openedId_ and not receiptId, so a new receipt asks for lines of id 0.
    lines_ = dw_.getDataSet(
        QStringLiteral(
            "select * from ds_substockin_detail where ds_substockin_id=? order by ds_substockin_detail_id"),
        {openedId_});
}

void DwSubStockInIncomeEditor::readSources(const QString& typeCode)
{
    sources_ =
        dw_.getDataSet(QStringLiteral("select * from ds_substockin_from where department_id=?"
                                      " and ds_substockin_type_code=? order by ds_substockin_from_code"),
                       {departmentId_, typeCode});
}

bool DwSubStockInIncomeEditor::chooseType(const QString& name)
{
    // A name not in the list gives an empty code: the type becomes null, the source is cleared and
    // the result is false.
    const QString code =
        types_.locate(u"name", name) ? types_.value(u"ds_substockin_type_code").toString() : QString();
    beginEdit(header_);
    header_.setValue(u"ds_substockin_type_code", code.isEmpty() ? QVariant() : QVariant(code));
    readSources(code);
    // A source belongs to type 02 alone, so it must not survive a change to another type. For 02
    // it is left untouched, which keeps the stored source when open() passes through here.
    if (code != kSourceType)
        header_.setValue(u"ds_substockin_from_code", QVariant());
    return code == kSourceType;
}

void DwSubStockInIncomeEditor::chooseSource(const QString& name)
{
    beginEdit(header_);
    // A name not among the sources read for the current type empties the field.
    header_.setValue(u"ds_substockin_from_code", sources_.locate(u"name", name)
                                                     ? sources_.value(u"ds_substockin_from_code")
                                                     : QVariant());
}

void DwSubStockInIncomeEditor::appendLine(const QDate& today)
{
    if (!isNew())
        return;
    // The line being entered is posted before the row count goes into the new key.
    lines_.post();
    const qint64 id =
        provisionalLineId(dw_, QStringLiteral("ds_substockin_detail_id"), departmentId_, lines_.rowCount());
    lines_.append();
    lines_.setValue(u"ds_substockin_detail_id", id);
    lines_.setValue(u"ds_substockin_id", header_.value(u"ds_substockin_id"));
    // The new line is left unposted, so pickItem and the user go on filling it.
    lines_.setValue(u"expire_date", today.addDays(30));
}

void DwSubStockInIncomeEditor::pickItem(const PickedItem& item)
{
    // Lets the user pick an item straight away on a new receipt, without adding a line first.
    if (lines_.isEmpty())
        appendLine();
    beginEdit(lines_);
    // A cancelled pick clears both code and name; checkLines later refuses a new receipt with such
    // a line.
    lines_.setValue(u"icode", item.icode.isEmpty() ? QVariant() : QVariant(item.icode));
    lines_.setValue(u"drug_name", item.icode.isEmpty() ? QVariant() : QVariant(item.name));
    lines_.post();
}

bool DwSubStockInIncomeEditor::checkLines()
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
    // The lines of an existing receipt are not written again, so their items and quantities are
    // not checked.
    if (!isNew())
        return true;
    // A line must name an item and hold whole quantities before it reaches
    // the card.
    const int icode = lines_.requireField(u"icode");
    const int qty = lines_.requireField(u"qty_in");
    const int free = lines_.requireField(u"qty_free");
    for (int r = 0; r < lines_.rowCount(); ++r) {
        if (lines_.valueAt(r, icode).toString().isEmpty()) {
            ui_.message(kNoItem);
            return false;
        }
        if (!acceptedQuantity(lines_.valueAt(r, qty), QuantityRule::LineQuantity)) {
            ui_.message(quantityRefusal(r + 1, QuantityRule::LineQuantity));
            return false;
        }
        // The free quantity may be left empty; the rule applies once it has a value.
        if (!lines_.isNullAt(r, free) &&
            !acceptedQuantity(lines_.valueAt(r, free), QuantityRule::FreeQuantity)) {
            ui_.message(quantityRefusal(r + 1, QuantityRule::FreeQuantity));
            return false;
        }
    }
    return true;
}

bool DwSubStockInIncomeEditor::save()
{
    // Both sets are posted before the checks, so values still being entered are checked and saved
    // too.
    header_.post();
    lines_.post();
    if (!checkLines())
        return false;
    // Asked only when the lines have passed, so a refused save does not use up the first press.
    if (!secondPress_.pass(ui_))
        return false;
    if (!DocumentDate::confirm(header_.value(u"ds_substockin_date").toDate(), ui_, today_))
        return false;
    if (isNew()) {
        writeNew();
        return true;
    }
    Transaction tx(dw_);
    dw_.updateDeltas({{header_.changeLog(), QStringLiteral("select * from ds_substockin")}});
    tx.commit();
    // Not reached when the update or commit throws, so the header's changes stay in the log.
    header_.mergeChangeLog();
    return true;
}

void DwSubStockInIncomeEditor::writeNew()
{
    // The save gets copies: if it throws, the entered header and lines are unchanged and openedId_
    // stays 0, so the receipt is still new and can be saved again.
    RecordSet header = header_;
    RecordSet lines = lines_;
    // From here isNew() is false: appendLine adds no more lines and a further save sends the
    // header only.
    openedId_ = saveNewOnlineReceipt(dw_, header, lines, session_.currentLoginName);
    header.mergeChangeLog();
    lines.mergeChangeLog();
    header_ = std::move(header);
    lines_ = std::move(lines);
}

}  // namespace orvane
