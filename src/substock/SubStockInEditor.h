#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"

#include <QDateTime>

namespace orvane {

// One receipt into the local sub-stock, behind SubStockInEditForm: a
// ds_substockin header (always sub-stock 1 from main store 1) and its lines,
// new or saved. A receipt writes no card line. The save writes the lines and
// the header in one transaction. Checks say their message through `ui`;
// database errors are DatabaseError. The references outlive the editor.
class SubStockInEditor {
public:
    static const QString kNoQuantity;  // "จำนวน มีค่าว่าง" (told; the save goes on)
    static const QString kNoExpiry;    // "วันหทดอายุ มีค่าว่าง"
    static const QString kNoLot;       // "Lot No มีค่าว่าง"

    SubStockInEditor(DataSource& source, const SessionState& session, UiServices& ui);

    // The opening: receipt `receiptId` when it exists, else a new one dated
    // `now`; all its lines, each with the item's display name (name).
    void open(qint64 receiptId, const QDateTime& now = QDateTime::currentDateTime());

    RecordSet& header() { return header_; }
    RecordSet& lines() { return lines_; }
    qint64 receiptId() const { return receiptId_; }

    // A new line: a provisional key, expiry today, quantity 1.
    void addLine();
    // The picker's choice into the current line (an empty code when the
    // picker was cancelled).
    void pickItem(const QString& icode, const QString& name);
    // Confirming "จำนวนรับเข้า" on the current line: unit cost = total / quantity.
    void setQuantity(int qty);
    // "คานวณภาษี": every line's unit cost = total / (quantity + free), in
    // order; a line without quantity stops it there.
    void computeUnitCosts();

    // "บันทึก": true when written (the window closes).
    bool save();

private:
    DataSource& source_;
    const SessionState& session_;
    UiServices& ui_;
    RecordSet header_;
    RecordSet lines_;
    qint64 receiptId_ = 0;
};

}  // namespace orvane
