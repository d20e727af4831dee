#pragma once

#include "core/source/DataSource.h"

namespace orvane {

// The search of the store item picker (DwProductMainSelectForm): a hospital
// store's ds_mainproduct items whose display name, or the display name of
// their drug-plan entry, contains the trimmed text. Columns warehouse_name,
// drugtype_code, from_his, icode, name (display name), drugplan_name.
class DwProductMainSelect {
public:
    struct Options {
        qint64 warehouseId = 0;
        bool showSub = false;      // include items marked sub_yn "Y"
        bool allProducts = false;  // "แสดงทุกรายการ": include items not in use
        bool pcuOnly = true;       // "หน่วยงาน รพสต.": only items offered to units
    };

    explicit DwProductMainSelect(DataSource& dw) : dw_(dw) {}

    // An empty text leaves the rows as they were.
    RecordSet& search(const QString& text, const Options& options);
    RecordSet& rows() { return rows_; }

private:
    DataSource& dw_;
    RecordSet rows_;
};

}  // namespace orvane
