#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"

#include <QStringList>

namespace orvane {

// The unit's online product setup behind DWProductSubStockConfigForm: its
// item list (ds_subproduct) and its code lists (receivers ds_paysubto,
// sources ds_substockin_from, groups ds_subdrugtype) on the data-centre
// server, all for the unit's own department. `dw` is the data-centre
// source; the references outlive the object. Server errors are
// DatabaseError.
class DwProductSubStockConfig {
public:
    static const QString kChooseDepartment;  // "กรุณาเลือกคลังย่อย"
    static const QString kDone;              // "Done !!!"

    enum class CodeList { Receivers, Sources, Groups };

    DwProductSubStockConfig(DataSource& dw, const SessionState& session, UiServices& ui);

    // The opening steps: the unit's department (chosen), its code lists, the
    // departments to copy groups from, the receipt kinds, the item list.
    void open();

    const QStringList& departmentNames() const { return departmentNames_; }
    qint64 departmentId() const { return departmentId_; }
    const QStringList& groupSourceNames() const { return groupSourceNames_; }
    const RecordSet& receiptTypes() const { return receiptTypes_; }

    // The item list: icode not empty, name or icode containing the text,
    // by icode; with department_name, display_name, group_name, budget_name.
    RecordSet& loadItems(const QString& search = {});
    RecordSet& items() { return items_; }
    const QString& search() const { return search_; }

    // "เพิ่ม": true when a department is chosen, else the message.
    bool canAdd();
    // Whether "แก้ไข" locks the icode of an item from this source.
    static bool icodeLocked(const QString& fromHis);

    // "อัพเดทสินค้าที่ใช้งาน": every store item offered to units becomes (or
    // refreshes) an item of the department; `overwrite` copies every field
    // the two tables share, else name, pcu_budget_code and from_his only.
    // Returns the number of store items processed.
    int updateActiveProducts(bool overwrite);
    // "อัพเดท Strength": existing items get name, strength, pcu_budget_code,
    // dosageform, cost and from_his; missing ones are added bare.
    int updateStrength();

    RecordSet& codeList(CodeList list);
    // A new row of a code list, for the department; the cursor is on it.
    void appendCodeRow(CodeList list);
    // "บันทึกรายการ": writes the list's changes and reads it again.
    void saveCodeList(CodeList list);
    // "สำนาจาก": the groups of another department into the group grid
    // (edited where the code exists, appended otherwise); not saved.
    void copyGroupsFrom(const QString& departmentName);

private:
    SqlStatement codeListStatement(CodeList list) const;
    int refreshFromStore(bool strengthOnly, bool overwrite);
    // The store items into the department's list, behind the busy cursor.
    int writeFromStore(bool strengthOnly, bool overwrite);
    static QString table(CodeList list);
    // The change-log target naming the department's rows of a table.
    QString departmentRows(const QString& table) const;
    static QString codeField(CodeList list);

    DataSource& dw_;
    const SessionState& session_;
    UiServices& ui_;
    QStringList departmentNames_;
    QStringList groupSourceNames_;
    qint64 departmentId_ = 0;
    QString search_;
    RecordSet items_;
    RecordSet receivers_;
    RecordSet sources_;
    RecordSet groups_;
    RecordSet receiptTypes_;
    RecordSet departments_;
};

}  // namespace orvane
