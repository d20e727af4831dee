#pragma once

#include "core/source/DataSource.h"

namespace orvane {

// The search of the sub-stock item picker (DwProductSubSelectForm): the
// department's ds_subproduct items whose display name contains the trimmed
// text. Columns department_name, from_his, icode, name (display name),
// drugplan_name (empty: sub-stock items have no plan entry).
class DwProductSubSelect {
public:
    explicit DwProductSubSelect(DataSource& dw) : dw_(dw) {}

    // An empty text leaves the rows as they were. allProducts includes the
    // items not in use.
    RecordSet& search(const QString& text, qint64 departmentId, bool allProducts);
    RecordSet& rows() { return rows_; }

private:
    DataSource& dw_;
    RecordSet rows_;
};

}  // namespace orvane
