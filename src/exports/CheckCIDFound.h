#pragma once

#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

namespace orvane {

// The population check behind CheckCIDFoundForm: the rows of a workbook's
// first sheet, and which of their identification numbers (column `cid`) the
// unit's population register (`person`) holds. The numbers are personal
// data: nothing here writes them to a log or trace. The references outlive
// the object.
class CheckCIDFound {
public:
    // The grid's extra column: kInvalid where `cid` is not a valid 13-digit
    // number (a typing error, which would otherwise just read "not found").
    static const QString kMarkField;  // "ตรวจเลข"
    static const QString kInvalid;    // "เลขไม่ถูกต้อง"

    CheckCIDFound(DataSource& his, UiServices& ui);

    // "1.เปิดไฟล์": every row of the first sheet, one text field per header
    // name, then kMarkField. Throws WorkbookError when the file cannot be read.
    void openFile(const QString& path);
    RecordSet& sheet() { return sheet_; }

    // "2.ค้นหา CID": the numbers of column `cid`, in row order, that
    // `person` holds (none without such a column).
    QStringList findCids();

private:
    DataSource& his_;
    UiServices& ui_;
    RecordSet sheet_;
};

}  // namespace orvane
