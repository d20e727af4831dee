#pragma once

#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

namespace orvane {

// The product settings of the sub-stocks (ds_subproduct) behind
// ProductConfigForm: the list, the refresh from the HIS items (s_drugitems)
// and the link of those items to the unit's department on the data-centre
// server. `dw` is nullptr while no data-centre server is reachable; then
// `departmentId` is 0.
class ProductConfig {
public:
    static const QString kChooseDepartment;  // "กรุณาเลือกหน่วยงาน"
    static const QString kDone;              // "Done !!!"
    static const QString kLinked;            // "Done !!! "

    ProductConfig(DataSource& local, DataSource* dw, qint64 departmentId, UiServices& ui);

    // "แสดง": rows with an item code whose display name (product_name)
    // contains the trimmed text, by display name.
    RecordSet& loadItems(const QString& search = {});
    RecordSet& items() { return items_; }
    qint64 departmentId() const { return departmentId_; }

    // "อัพเดทรายการสินค้า": every HIS item gets its settings row. `replace`
    // copies every field the two tables share; otherwise the department and
    // the six descriptive fields, keeping min, max and the rest.
    void updateFromHis(bool replace);
    // "เชื่อมข้อมูลสินค้า รพ.": the HIS items into the department's list on
    // the data-centre server; false after the message without a department.
    bool linkToHis();

private:
    DataSource& local_;
    DataSource* dw_;
    qint64 departmentId_;
    UiServices& ui_;
    QString search_;
    RecordSet items_;
};

// One settings row behind ProductConfigEditForm; an empty item code starts
// a new row.
class ProductConfigEditor {
public:
    ProductConfigEditor(DataSource& local, UiServices& ui) : local_(local), ui_(ui) {}

    void open(const QString& icode);
    RecordSet& row() { return row_; }
    bool isNew() const { return isNew_; }
    void set(QStringView field, const QVariant& value);
    // "บันทึกรายการ": a new row whose code or name is already used is
    // refused with the message; true when written.
    bool save();

private:
    DataSource& local_;
    UiServices& ui_;
    RecordSet row_;
    QString icode_;
    bool isNew_ = false;
};

}  // namespace orvane
