#pragma once

#include "core/source/DataSource.h"

namespace orvane {

// The search of ProductSelectForm: the local HIS items (s_drugitems) whose
// display name contains the text. Columns icode, name (display name).
class ProductSelect {
public:
    explicit ProductSelect(DataSource& local) : local_(local) {}

    // An empty text leaves the rows as they were; allProducts includes the
    // items not in use.
    RecordSet& search(const QString& text, bool allProducts);
    RecordSet& rows() { return rows_; }

private:
    DataSource& local_;
    RecordSet rows_;
};

}  // namespace orvane
