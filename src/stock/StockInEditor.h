#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"

#include <QDateTime>

namespace orvane {

// A delivery received into a main store, behind StockInEditForm: a ds_stockin
// header (supplier, store, VAT rate) and new lines, each a lot with its lot
// number, expiry date, quantities, free goods and cost. Saved lines are never
// loaded: editing a receipt adds lines to it.
//
// The save writes one "IN" card line per line, the header and the lines in
// one transaction under the items' locks (StockCardPosting): nothing of a
// failed save remains. A return line (from ReturnList) is accepted once: a
// second receipt of the same sub-stock issue line is refused under the lock
// of that line (UserError). Checks say their message through `ui` and
// return false; database errors are DatabaseError. The references outlive
// the editor.
class StockInEditor {
public:
    static const QString kNormal;    // "NORMAL": a purchase
    static const QString kReturn;    // "RETURN": goods given back by sub-stocks
    static const QString kNoExpiry;  // "วันหทดอายุ มีค่าว่าง" (sic)
    static const QString kNoLot;     // "Lot No มีค่าว่าง"
    static const QString kMustFill;  // "ห้ามว่าง "
    static const QString kNoItem;    // "กรุณาเลือกสินค้า"
    static const QString kNoStore;  // "กรุณาเลือกคลังที่รับเข้า"
    static const QString kReturned;  // the issue line was received back already

    StockInEditor(DataSource& source, const SessionState& session, UiServices& ui);

    // receiptId 0 opens a new receipt of `type`; an existing receipt keeps
    // its own type and takes new lines.
    void open(qint64 receiptId, const QString& type = kNormal,
              const QDateTime& now = QDateTime::currentDateTime());

    RecordSet& header() { return header_; }
    // New lines with the item's display name (item_name).
    RecordSet& lines() { return lines_; }
    const RecordSet& suppliers() const { return suppliers_; }
    const RecordSet& stores() const { return stores_; }
    bool isNew() const { return openedId_ == 0; }
    bool isReturn() const { return type_ == kReturn; }
    // "ราคาทุน HOSxP" of the item last chosen or clicked; null when unknown.
    QVariant hosxpPrice() const { return hosxpPrice_; }
    // Re-reads the suppliers (after "new supplier…" added one).
    void readSuppliers();

    void setHeader(QStringView field, const QVariant& value);
    // "ภาษี": the rate in percent; every line's VAT and unit cost follow.
    void setVat(double percent);

    // A new line (temporary number = lines + 1) expiring in 90 days; the
    // cursor is on it.
    void appendLine(const QDate& today = QDate::currentDate());
    // The line's item, chosen by its exact display name: the HIS cost, the
    // unit name and factor of ds_product; the lot number is cleared. False
    // (the line unchanged) when no item has that display name.
    bool chooseItem(int row, const QString& displayName);
    // The reaction of a column after the user confirmed a cell of `row`:
    // main_qty_in converts to sub units, sum_price/qty_in/qty_free recompute
    // the line's VAT and unit cost, an empty expire_date or lot_no says
    // kMustFill (the value is kept).
    void lineEdited(int row, QStringView field);
    // Clicking a line shows its item's HIS cost.
    void selectLine(int row);

    // "คานวณภาษี": vat_price = vat × sum_price / 100 and in_price =
    // (sum_price + vat_price) / (qty_in + qty_free) on every line; a line
    // without quantity keeps its values.
    void computeVat();

    // "เลือก" in the return list: a line for the issue line at the return
    // list's cursor (fields icode, qty_out, lot_no, expire_date, in_price,
    // ds_substockout_detail_id, name); false when the receipt has it already.
    bool addReturnLine(const RecordSet& returnRows);

    // "บันทึกรายการ": the checks, a far date only when confirmed
    // (DocumentDate), the save; true when written (the window closes).
    bool save();
    qint64 receiptId() const { return receiptId_; }

private:
    void priceLine();
    bool checkLines();
    void write();

    DataSource& source_;
    const SessionState& session_;
    UiServices& ui_;
    RecordSet suppliers_;
    RecordSet stores_;
    RecordSet header_;
    RecordSet lines_;
    QString type_;
    QVariant hosxpPrice_;
    qint64 openedId_ = 0;
    qint64 receiptId_ = 0;
    QDate today_;
};

}  // namespace orvane
