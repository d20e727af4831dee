#pragma once

#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

#include <QStringList>

#include <functional>

namespace orvane {

// The item editor behind dwSubProductConfigEditForm: one ds_subproduct row of
// a department on the data-centre server. `dw` is the data-centre source,
// `local` the unit's own database (codes already used, PCU code names). The
// references outlive the editor. Server errors are DatabaseError.
class DwSubProductConfigEditor {
public:
    static const QString kChooseStore;  // "กรุณาเลือกคลัง"

    struct PickedItem {
        QString icode;
        QString name;
    };

    DwSubProductConfigEditor(DataSource& dw, DataSource& local, UiServices& ui);

    // Reads the item (department and icode); an unknown or empty icode
    // starts a new item of the department, in use.
    void open(qint64 departmentId, const QString& icode);

    RecordSet& item() { return item_; }
    bool isNew() const { return isNew_; }
    const QStringList& warehouseNames() const { return warehouseNames_; }
    const QString& departmentName() const { return departmentName_; }
    const RecordSet& groups() const { return groups_; }
    // The name of the local item whose main_icode is the item's pcu_icode.
    const QString& pcuLabel() const { return pcuLabel_; }

    // "สร้างรหัส": a random seven-digit code that no local ds_subproduct row
    // uses, put into the item. `draw` gives numbers from 1 to 9999998
    // (tests give their own sequence).
    QString makeCode(const std::function<int()>& draw = {});
    // "..." beside pack_ratio: the smallest integer not below
    // qty_per_pack / packqty; 0 when it cannot be computed.
    int computePackRatio();
    static int packRatio(const QVariant& qtyPerPack, const QVariant& packQty);

    // "เลือกสำเนาจากคลังใหญ่อื่นๆ ": the store of the chosen name, or 0
    // after "กรุณาเลือกคลัง".
    qint64 storeForCopy(const QString& warehouseName);
    // The picked store item into the item: its code and name, then every
    // field of its ds_mainproduct row by name when exactly one row matches;
    // the department stays. An empty pick empties the icode.
    void copyFromStoreItem(qint64 warehouseId, const PickedItem& picked);
    // "จับคู่รหัส PCU ICODE": the picked local item's code and name; an empty
    // pick empties both.
    void matchPcuCode(const PickedItem& picked);

    // "บันทึกรายการ": writes the item's changes; true when something was written.
    bool save();

private:
    void editing();
    void readPcuLabel();

    DataSource& dw_;
    DataSource& local_;
    UiServices& ui_;
    qint64 departmentId_ = 0;
    bool isNew_ = false;
    RecordSet item_;
    RecordSet warehouses_;
    RecordSet groups_;
    QStringList warehouseNames_;
    QString pcuLabel_;
    QString departmentName_;
};

}  // namespace orvane
