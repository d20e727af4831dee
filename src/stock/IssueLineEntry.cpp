/*
 * Holds the one issue line being entered and moves it between the lot picker and the document's
 * lines. take() copies the picker's current row, offer() then sets the quantity limit, and put()
 * writes the line; select() loads an existing line back. take() has to come before offer(),
 * because it clears the whole entry.
 */
#include "stock/IssueLineEntry.h"

#include <algorithm>

namespace orvane {

const QString IssueLineEntry::kLotEmpty = QStringLiteral("สินค้ารายการนี้ หมด");

IssueLineEntry::IssueLineEntry(LineFields fields) : fields_(std::move(fields)) {}

void IssueLineEntry::reset()
{
    entry_ = {};
    // Line ids count from 1 again after a reset.
    runningLineId_ = 0;
}

bool IssueLineEntry::take(const RecordSet& pickerRows, QStringView priceField)
{
    // Cleared before the check, so a failed take leaves no earlier lot behind for put() to write.
    entry_ = {};
    if (pickerRows.isEmpty() || pickerRows.position() < 0)
        return false;
    entry_.icode = pickerRows.value(u"icode").toString();
    entry_.name = pickerRows.value(u"name").toString();
    entry_.lotNo = pickerRows.value(u"lot_no").toString().trimmed();
    entry_.lotId = pickerRows.value(fields_.lot).toLongLong();
    entry_.price = pickerRows.value(priceField);
    return true;
}

void IssueLineEntry::offer(int available, UiServices& ui)
{
    // An available of -3 gives a limit and a quantity of 0, while the label still shows -3.
    entry_.maxQty = std::max(available, 0);
    entry_.qty = entry_.maxQty;
    entry_.balanceLabel = QStringLiteral("มีสินค้า  ") + QString::number(available) + QStringLiteral(" ชิ้น ");
    if (available <= 0)
        ui.message(kLotEmpty);
}

bool IssueLineEntry::put(RecordSet& lines, UiServices& ui)
{
    if (entry_.qty <= 0 || entry_.lotId <= 0) {
        ui.message(fields_.quantityMissing);
        return false;
    }
    // Posts an edit that is still open before the cursor moves.
    lines.post();
    // One line per lot: putting 3 for a lot already listed with 5 leaves 3, not 8, and the line
    // keeps its id.
    if (lines.locate(fields_.lot, entry_.lotId)) {
        lines.edit();
    } else {
        lines.append();
        lines.setValue(fields_.lineId, ++runningLineId_);
    }
    lines.setValue(u"icode", entry_.icode);
    lines.setValue(u"name", entry_.name);
    lines.setValue(u"lot_no", entry_.lotNo);
    lines.setValue(u"qty_out", entry_.qty);
    lines.setValue(fields_.lot, entry_.lotId);
    if (!fields_.price.isEmpty())
        lines.setValue(fields_.price, entry_.price.toDouble());
    lines.post();
    return true;
}

void IssueLineEntry::select(RecordSet& lines, int row)
{
    if (row < 0 || row >= lines.rowCount())
        return;
    lines.post();
    lines.moveTo(row);
    const qint64 lotId = lines.value(fields_.lot).toLongLong();
    // Compared before entry_.lotId is overwritten, because the limit and the price below depend on
    // it.
    const bool sameLot = lotId == entry_.lotId;
    entry_.icode = lines.value(u"icode").toString();
    entry_.name = lines.value(u"name").toString();
    entry_.lotNo = lines.value(u"lot_no").toString();
    entry_.qty = lines.value(u"qty_out").toInt();
    entry_.lotId = lotId;
    // With a limit of 10 and a line quantity of 4, the same lot keeps 10. Another lot gets 4,
    // since the old limit says nothing about it.
    entry_.maxQty = std::max(sameLot ? entry_.maxQty : 0, entry_.qty);
    // Without a price field the line has no price to read, so the price already held is kept for
    // the same lot and cleared for another.
    if (!fields_.price.isEmpty())
        entry_.price = lines.value(fields_.price);
    else if (!sameLot)
        entry_.price = QVariant();
}

}  // namespace orvane
