#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"
#include "online/ConsumptionSuggestion.h"
#include "online/SecondPressGate.h"

#include <QDate>
#include <QHash>

#include <optional>

namespace orvane {

// The online requisition editor behind DwPrListEditForm: one ds_subrequisition
// row and its ds_subrequisition_detail lines on the data-centre server.
//
// `dw` is the data-centre source; `local` the unit's own database (units and
// minimums of its ds_subproduct). Checks say their message through `ui` and
// return false. Server errors are DatabaseError; a save that fails leaves
// nothing written (header and lines go in one transaction) and the editor
// keeps its data. All four references must outlive the editor.
class DwPrListEditor {
public:
    static const QString kChooseStore;  // "กรุณาเลือก คลังที่เบิก "
    static const QString kChooseStoreFirst;  // "กรุณาเลือกคลังที่เบิก" (reorder fill)
    static const QString kQuantityMissing;  // "จำนวนสินค้าที่เบิก ไม่ครบทุกรายการ"
    static const QString kDuplicates;  // "มีรหัสซ้ำดังนี้ "
    static inline const QString& kCheckAgain = SecondPressGate::kMessage;
    static const QString kAccepted;  // "รับใบเบิกแล้ว แก้ไขไม่ได้ "

    // An item chosen in the store picker: its code and display name (both
    // empty when the picker was cancelled).
    struct PickedItem {
        QString icode;
        QString name;
    };

    DwPrListEditor(DataSource& dw, DataSource& local, const SessionState& session, UiServices& ui);

    // The opening steps: the stores, the requisition (or a new one with
    // provisional id and number), its lines. requisitionId 0 is a new one.
    void open(qint64 departmentId, qint64 requisitionId, const QDate& today = QDate::currentDate());

    RecordSet& header() { return header_; }
    RecordSet& lines() { return lines_; }
    const RecordSet& warehouses() const { return warehouses_; }
    qint64 warehouseId() const { return warehouseId_; }
    bool storeLocked() const { return storeLocked_; }
    bool isNew() const { return openedId_ == 0; }

    // Chooses the store by its shown name, once per editing session: false
    // (nothing changes) once a store is chosen or the requisition exists.
    bool chooseWarehouse(const QString& warehouseName);

    // Appends an empty line with a provisional id; the cursor is on it.
    void appendLine();
    // Fills the current line from an item chosen in the store picker: unit
    // and minimum from the local database, the latest summary balance, and
    // the quantity minimum - balance (0 when the balance reaches the minimum,
    // as the reorder fill proposes).
    void pickItem(const PickedItem& item);
    // Appends a line for every store item offered to units whose latest
    // summary balance is below its minimum, asking minimum - balance. The
    // number of lines added; -1 when no store is chosen (after the message).
    int fillFromReorderPoints();

    // The unit's consumption-based suggestion (ConsumptionSuggestion) for the
    // requisition's date: computed by computeConsumption(), read by the
    // column beside the quantity and by fillFromConsumption().
    void computeConsumption();
    const ConsumptionSuggestion* consumption() const { return consumption_ ? &*consumption_ : nullptr; }
    // The suggested quantity of an item; null before computeConsumption() or
    // when the unit has no figures for it.
    QVariant suggestedQuantity(const QString& icode) const;
    // Stores the unit's target months and computes the suggestion again.
    void setTargetMonths(int months);
    // Sets each line's quantity to its suggestion (a line suggested 0 keeps
    // its own) and appends a line for every item of the store offered to
    // units that is suggested and not yet asked for. The reorder fill stays
    // as it is. The number of lines set or added; -1 when no store is chosen
    // (after the message).
    int fillFromConsumption();

    // The checks in order (a line's quantity is a whole number above 0), the
    // two-press confirmation, then the save: true
    // when written (the window closes).
    bool save();

    // The duplicate report of the last check: one line per surplus line.
    const QString& foundIcode() const { return foundIcode_; }
    int checkCount() const { return secondPress_.presses(); }

private:
    struct LocalItem {
        QString units;
        int itemMin = 0;
    };
    LocalItem localItem(const QString& icode);
    QHash<QString, LocalItem> localItems();
    void setLine(const QString& icode, const QString& name, const LocalItem& local, int itemMin, int balance,
                 int qty);
    qint64 provisionalLineId() const;
    bool checkStore();
    bool checkQuantities();
    bool checkDuplicates();
    bool acceptedOnServer();
    void write();

    DataSource& dw_;
    DataSource& local_;
    const SessionState& session_;
    UiServices& ui_;

    RecordSet warehouses_;
    RecordSet header_;
    RecordSet lines_;
    qint64 departmentId_ = 0;
    qint64 openedId_ = 0;
    qint64 requisitionId_ = 0;
    qint64 warehouseId_ = 0;
    bool storeLocked_ = false;
    SecondPressGate secondPress_;
    std::optional<ConsumptionSuggestion> consumption_;
    QString foundIcode_;
    QDate today_;
};

}  // namespace orvane
