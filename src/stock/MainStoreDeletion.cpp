/*
 * Deletes a receipt or issue line and the card lines it wrote, as long as nothing on the card
 * builds on them. Each deletion checks first so that the user gets a plain message, then asks for
 * the typed confirmation, then registers the same checks with the posting, because the card may
 * move while the user is typing. A refusal at the first stage returns false; at the second it
 * throws.
 */
#include "stock/MainStoreDeletion.h"

#include "core/app/TypedConfirmation.h"
#include "core/util/UserError.h"
#include "stock/StockCardMaintenance.h"
#include "stock/StockCardPosting.h"

#include <optional>

namespace orvane {

const QString MainStoreDeletion::kItemMoved = QStringLiteral("มีการเคลื่อนไหวสินค้ารายการนี้แล้ว แก้ไขไม่ได้");
const QString MainStoreDeletion::kLotMoved = QStringLiteral("ลบไม่ได้ พบการทำรายต่อจากรายการนี้");
const QString MainStoreDeletion::kReceived = QStringLiteral("รับของแล้ว แก้ไขไม่ได้");
const QString MainStoreDeletion::kDeleted = QStringLiteral("ลบรายการย่อยนี้แล้ว ");

namespace {

// The card line a document line wrote and where it stands on the card.
struct WrittenLine {
    qint64 cardId = 0;
    qint64 store = 0;
    QString icode;
    qint64 lotId = 0;
    bool newestOfItem = false;  // in its store
    bool newestOfLot = false;   // in its store
};

// The condition must use the alias "c" and hold exactly one placeholder, for the id. Should
// several card lines match, the newest is taken; no match gives nullopt, which callers treat as a
// document line with nothing on the card.
std::optional<WrittenLine> writtenLine(DataSource& source, const QString& where, qint64 id)
{
    const RecordSet row = source.getDataSet(
        QStringLiteral("select c.ds_stockcard_id, c.warehouse_id, c.icode, c.ds_stockin_detail_id,"
                       " (select max(ds_stockcard_id) from ds_stockcard i"
                       "   where i.warehouse_id=c.warehouse_id and i.icode=c.icode),"
                       " (select max(ds_stockcard_id) from ds_stockcard l where l.warehouse_id=c.warehouse_id"
                       "   and l.icode=c.icode and l.ds_stockin_detail_id=c.ds_stockin_detail_id)"
                       " from ds_stockcard c where %1 order by c.ds_stockcard_id desc limit 1")
            .arg(where),
        {id});
    if (row.isEmpty())
        return std::nullopt;
    WrittenLine line{row.asInteger(0), row.asInteger(1), row.asString(2), row.asInteger(3)};
    line.newestOfItem = row.asInteger(4) == line.cardId;
    line.newestOfLot = row.asInteger(5) == line.cardId;
    return line;
}

}  // namespace

// Takes the source as a parameter so that it can also run on the one handed to a check during the
// save.
bool MainStoreDeletion::isReceived(DataSource& source, qint64 issueId)
{
    return source.sqlInteger(QStringLiteral("select count(*) from ds_substockin where ds_stockout_id=?"),
                             {issueId}) > 0;
}

// True only after the save has gone through; a moved item or a declined confirmation gives false
// with nothing deleted.
bool MainStoreDeletion::deleteReceiptLine(qint64 lineId)
{
    const QString where = QStringLiteral("c.ds_stockin_detail_id=? and c.inv_type=\"IN\"");
    const std::optional<WrittenLine> line = writtenLine(source_, where, lineId);
    // Read from the receipt line, not the card, since the card line may be absent and the
    // confirmation still needs the code.
    const QString icode = source_.sqlString(
        QStringLiteral("select icode from ds_stockin_detail where ds_stockin_detail_id=?"), {lineId});
    if (line && !line->newestOfItem) {
        ui_.message(kItemMoved);
        return false;
    }
    if (!confirmByTypingOk(ui_, icode))
        return false;
    StockCardPosting posting(source_, CardBook::mainStock());
    // Without a card line there is no balance to protect, so neither lock nor second check is
    // needed.
    if (line) {
        posting.lockItem(line->store, line->icode);
        // Captures locals by reference, which holds because save() is called before this function
        // returns. A card line gone by then passes the check.
        posting.require([&](DataSource& s) {
            const std::optional<WrittenLine> now = writtenLine(s, where, lineId);
            if (now && !now->newestOfItem)
                throw UserError(kItemMoved);
        });
    }
    // The document line and its card lines go in the same save, so neither is left without the
    // other.
    posting.save([&](DataSource& s) {
        s.getDataSet(QStringLiteral("delete from ds_stockin_detail where ds_stockin_detail_id=?"), {lineId});
        if (line)
            StockCardMaintenance(s, CardBook::mainStock()).removeReceiptLines(lineId, line->store);
        return std::vector<DeltaTarget>{};
    });
    ui_.message(kDeleted);
    return true;
}

// An unknown line gives false without a message.
bool MainStoreDeletion::deleteIssueLine(qint64 lineId)
{
    const RecordSet issueLine = source_.getDataSet(
        QStringLiteral("select ds_stockout_id, icode from ds_stockout_detail where ds_stockout_detail_id=?"),
        {lineId});
    if (issueLine.isEmpty())
        return false;
    const qint64 issueId = issueLine.asInteger(0);
    if (isReceived(source_, issueId)) {
        ui_.message(kReceived);
        return false;
    }
    const QString where = QStringLiteral("c.ds_stockout_detail_id=? and c.inv_type=\"OUT\"");
    const std::optional<WrittenLine> line = writtenLine(source_, where, lineId);
    // The lot is tested before the item: the newest line of an item is also the newest of its lot,
    // so testing the item first would hide the more specific message.
    if (line && !line->newestOfLot) {
        ui_.message(kLotMoved);
        return false;
    }
    if (line && !line->newestOfItem) {
        ui_.message(kItemMoved);
        return false;
    }
    if (!confirmByTypingOk(ui_, issueLine.asString(1)))
        return false;
    StockCardPosting posting(source_, CardBook::mainStock());
    posting.lockDocument(QStringLiteral("ds_stockout"), issueId);
    // Asked again at the save, as a sub-stock may have received the issue since the first check.
    posting.require([issueId](DataSource& s) {
        if (isReceived(s, issueId))
            throw UserError(kReceived);
    });
    if (line) {
        posting.lockItem(line->store, line->icode);
        posting.require([&](DataSource& s) {
            const std::optional<WrittenLine> now = writtenLine(s, where, lineId);
            // The item test alone decides, for it covers the lot; newestOfLot merely picks the
            // message.
            if (now && !now->newestOfItem)
                throw UserError(now->newestOfLot ? kItemMoved : kLotMoved);
        });
    }
    posting.save([lineId](DataSource& s) {
        s.getDataSet(QStringLiteral("delete from ds_stockout_detail where ds_stockout_detail_id=?"),
                     {lineId});
        StockCardMaintenance(s, CardBook::mainStock()).removeIssueLines(lineId);
        return std::vector<DeltaTarget>{};
    });
    ui_.message(kDeleted);
    return true;
}

}  // namespace orvane
