/*
 * Edits a receipt header and its lines in memory and writes both together on save. open() loads a
 * receipt or starts a new one, the line methods work on the current line, and save() checks,
 * prices and numbers the lines before it sends the change logs. receiptId_ is 0 until a new
 * receipt is saved, and this decides whether save() draws a header key. New lines carry
 * provisional keys until then.
 */
#include "substock/SubStockInEditor.h"

#include "stock/ItemDisplayName.h"
#include "substock/LocalSubStock.h"

namespace orvane {

const QString SubStockInEditor::kNoQuantity = QStringLiteral("จำนวน มีค่าว่าง");
const QString SubStockInEditor::kNoExpiry = QStringLiteral("วันหทดอายุ มีค่าว่าง");
const QString SubStockInEditor::kNoLot = QStringLiteral("Lot No มีค่าว่าง");

namespace {

const QString kLineCounter = QStringLiteral("ds_substockin_detail_id");

// Provisional keys stay far above the counter's, so that they never meet a
// saved line's key before the save draws the real ones.
constexpr qint64 kProvisionalBase = 1000000;

// Starts an edit only from the browse state: a row already being edited or inserted is left as it
// is, and an empty set has no row to edit.
void beginEdit(RecordSet& rows)
{
    if (rows.state() == RecordSet::State::Browse && !rows.isEmpty())
        rows.edit();
}

}  // namespace

SubStockInEditor::SubStockInEditor(DataSource& source, const SessionState& session, UiServices& ui)
    : source_(source), session_(session), ui_(ui)
{}

void SubStockInEditor::open(qint64 receiptId, const QDateTime& now)
{
    header_ = source_.getDataSet(QStringLiteral("select * from ds_substockin where ds_substockin_id=?"),
                                 {receiptId});
    // An unknown id becomes 0, so that the editor treats the receipt as new here, in the line
    // query and in save().
    receiptId_ = header_.isEmpty() ? 0 : receiptId;
    if (header_.isEmpty()) {
        header_.append();
        header_.setValue(u"ds_substockin_date", now);
        header_.setValue(u"department_id", localsubstock::kDepartmentId);
        header_.setValue(u"warehouse_id", localsubstock::kWarehouseId);
        header_.post();
    }
    header_.first();
    // The name comes from a subselect with a limit, not from a join, so several ds_subproduct rows
    // for an item cannot double a line.
    lines_ = source_.getDataSet(
        QStringLiteral(
            "select d.*, (select %1 from ds_subproduct a where a.icode=d.icode and a.department_id=? "
            "limit 1) as name from ds_substockin_detail d where d.ds_substockin_id=? "
            "order by d.ds_substockin_detail_id")
            .arg(itemDisplayNameSql(QStringLiteral("a"))),
        {localsubstock::kDepartmentId, receiptId_});
}

void SubStockInEditor::addLine()
{
    // Posts what the user was still typing in the current line before the new one takes its place.
    lines_.post();
    // The row count tells apart lines added one after another while the counter stands still: with
    // 3 lines and a peeked 57 the key is 1000060.
    const qint64 id = lines_.rowCount() + source_.peekSerialNumber(kLineCounter) + kProvisionalBase;
    lines_.append();
    lines_.setValue(u"ds_substockin_detail_id", id);
    lines_.setValue(u"expire_date", QDate::currentDate());
    lines_.setValue(u"qty_in", 1);
    lines_.post();
}

void SubStockInEditor::pickItem(const QString& icode, const QString& name)
{
    beginEdit(lines_);
    // A cancelled picker stores null, which also clears an item chosen earlier.
    lines_.setValue(u"icode", icode.isEmpty() ? QVariant() : QVariant(icode));
    lines_.setValue(u"name", icode.isEmpty() ? QVariant() : QVariant(name));
    lines_.post();
}

void SubStockInEditor::setQuantity(int qty)
{
    beginEdit(lines_);
    lines_.setValue(u"qty_in", qty);
    // A total of 120 for 10 units gives 12 each. With quantity 0 the earlier price stays, as there
    // is nothing to divide by.
    if (qty != 0)
        lines_.setValue(u"in_price", lines_.value(u"sum_price").toDouble() / qty);
    lines_.post();
}

void SubStockInEditor::computeUnitCosts()
{
    lines_.post();
    const int at = lines_.position();
    for (int r = 0; r < lines_.rowCount(); ++r) {
        lines_.moveTo(r);
        // Free units share the cost: a total of 120 for 10 bought and 2 free gives 10 each. save()
        // runs this too, so its price replaces the one from setQuantity().
        const int units = int(lines_.value(u"qty_in").toLongLong() + lines_.value(u"qty_free").toLongLong());
        if (units == 0)
            break;
        lines_.edit();
        lines_.setValue(u"in_price", lines_.value(u"sum_price").toDouble() / units);
        lines_.post();
    }
    // Puts the user back on the line they were on, since the other methods work on the current
    // line.
    if (at >= 0 && at < lines_.rowCount())
        lines_.moveTo(at);
}

bool SubStockInEditor::save()
{
    header_.post();
    lines_.post();
    const int qty = lines_.requireField(u"qty_in");
    const int expire = lines_.requireField(u"expire_date");
    const int lot = lines_.requireField(u"lot_no");
    for (int r = 0; r < lines_.rowCount(); ++r)
        if (lines_.isNullAt(r, qty)) {
            ui_.message(kNoQuantity);
            break;
        }
    for (int r = 0; r < lines_.rowCount(); ++r)
        if (lines_.isNullAt(r, expire)) {
            ui_.message(kNoExpiry);
            return false;
        }
    for (int r = 0; r < lines_.rowCount(); ++r)
        if (lines_.valueAt(r, lot).toString().trimmed().isEmpty()) {
            ui_.message(kNoLot);
            return false;
        }
    computeUnitCosts();

    // Work on copies: a failed save leaves the editor as the user left it.
    RecordSet header = header_;
    RecordSet lines = lines_;
    // A saved receipt keeps its key; a new one draws it here, because the lines need it before
    // anything is written.
    const qint64 id = receiptId_ > 0 ? receiptId_ : source_.serialNumber(QStringLiteral("ds_substockin_id"));
    if (receiptId_ == 0) {
        header.first();
        header.edit();
        header.setValue(u"ds_substockin_id", id);
        header.setValue(u"input_date", QDateTime::currentDateTime());
        header.setValue(u"staff", session_.currentLoginName);
        header.post();
    }
    for (int r = 0; r < lines.rowCount(); ++r) {
        lines.moveTo(r);
        lines.edit();
        lines.setValue(u"ds_substockin_id", id);
        // Lines not yet in the database swap their provisional key for a real one; saved lines
        // keep theirs, by which they are updated.
        if (lines.rowChange(r) == int(ChangeKind::Insert))
            lines.setValue(u"ds_substockin_detail_id", source_.serialNumber(kLineCounter));
        lines.post();
    }
    {
        Transaction tx(source_);
        source_.updateDeltas({{lines.changeLog(), QStringLiteral("select * from ds_substockin_detail")},
                              {header.changeLog(), QStringLiteral("select * from ds_substockin")}});
        tx.commit();
    }
    // Reached only after the commit. With the logs merged, a second save sends just the later
    // changes, and the stored id makes it an update of the same receipt.
    header.mergeChangeLog();
    lines.mergeChangeLog();
    header_ = std::move(header);
    lines_ = std::move(lines);
    receiptId_ = id;
    return true;
}

}  // namespace orvane
