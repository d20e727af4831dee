#pragma once

#include "core/source/DataSource.h"

namespace orvane {

// The search of the sub-stock item pickers (ProductSubSelectForm on the
// local database, DwProductSubSelectForm on the data-centre server): a
// sub-stock's ds_subproduct items whose display name contains the trimmed
// text, in order of name. Columns department_name, from_his, icode, name
// (display name), drugplan_name (empty: sub-stock items have no plan entry).
class ProductSubSelect {
public:
    struct Filter {
        qint64 departmentId = 0;
        bool allProducts = false;  // also the items not in use
        bool subItems = true;      // also the items marked sub_yn "Y"
    };

    explicit ProductSubSelect(DataSource& source) : source_(source) {}

    // An empty text leaves the rows as they were.
    RecordSet& search(const QString& text, const Filter& filter);
    RecordSet& rows() { return rows_; }

private:
    DataSource& source_;
    RecordSet rows_;
};

}  // namespace orvane
