#pragma once

#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

namespace orvane {

// One supplier (stock_supplier) behind supplieriEditForm: name, telephone,
// address. A new supplier takes its key from the counter supplier_id.
class SupplierEditor {
public:
    static const QString kNoName;  // "กรุณาระบุชื่อผู้จำหน่าย"

    SupplierEditor(DataSource& source, UiServices& ui) : source_(source), ui_(ui) {}

    // The supplier of `supplierId`, or a new row when there is none (0).
    void open(qint64 supplierId);
    RecordSet& row() { return row_; }
    void set(QStringView field, const QVariant& value);
    // "บันทึกรายการ": true when written.
    bool save();
    qint64 supplierId() const { return row_.value(u"supplier_id").toLongLong(); }

private:
    DataSource& source_;
    UiServices& ui_;
    RecordSet row_;
};

}  // namespace orvane
