#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"
#include "online/SecondPressGate.h"

#include <QDateTime>

namespace orvane {

// A receipt of goods from elsewhere, behind DWSubStockInEditIncomeForm: a
// ds_substockin header with a receipt type (and, for type "02", a source)
// and lines entered item by item. A new receipt is written with its card
// lines in one transaction on the server (as the receipt of an issue is);
// an existing one re-saves its header only, its lines and card stay.
// Checks say their message through `ui` and return false; a refusal under
// the save's locks is UserError, server errors DatabaseError. The references
// outlive the editor.
class DwSubStockInIncomeEditor {
public:
    static const QString kNoExpiry;  // "วันหทดอายุ มีค่าว่าง" (sic)
    static const QString kNoLot;     // "Lot No มีค่าว่าง"
    static const QString kNoItem;    // "กรุณาเลือกสินค้า"
    static inline const QString& kCheckAgain = SecondPressGate::kMessage;
    static const QString kSourceType;  // "02": the type that names a source

    // An item chosen in the sub-stock picker (empty when cancelled).
    struct PickedItem {
        QString icode;
        QString name;
    };

    DwSubStockInIncomeEditor(DataSource& dw, const SessionState& session, UiServices& ui);

    // receiptId 0 opens a new receipt with a provisional key and the
    // reference number "yyyymmdd-hhmmss" + minutes (two digits) + minutes.
    void open(qint64 departmentId, qint64 receiptId, const QDateTime& now = QDateTime::currentDateTime());
    static QString defaultReference(const QDateTime& now);

    RecordSet& header() { return header_; }
    RecordSet& lines() { return lines_; }
    const RecordSet& types() const { return types_; }
    const RecordSet& sources() const { return sources_; }
    bool isNew() const { return openedId_ == 0; }
    qint64 departmentId() const { return departmentId_; }

    // Chooses the receipt type by its name; true when it asks for a source
    // (the sources of the department for that type are then read).
    bool chooseType(const QString& name);
    void chooseSource(const QString& name);

    // A new line with a provisional key, expiring in 30 days; the cursor is
    // on it. Existing receipts take no new lines.
    void appendLine(const QDate& today = QDate::currentDate());
    // Fills the current line from the picker's item.
    void pickItem(const PickedItem& item);

    // "บันทึก": the checks, the two-press confirmation, a date more than a
    // year from the day the editor opened only when the user confirms it
    // (DocumentDate), the save; true when written (the window closes).
    bool save();

private:
    void readSources(const QString& typeCode);
    bool checkLines();
    void writeNew();

    DataSource& dw_;
    const SessionState& session_;
    UiServices& ui_;
    RecordSet types_;
    RecordSet sources_;
    RecordSet header_;
    RecordSet lines_;
    qint64 departmentId_ = 0;
    qint64 openedId_ = 0;
    SecondPressGate secondPress_;
    QDate today_;
};

}  // namespace orvane
