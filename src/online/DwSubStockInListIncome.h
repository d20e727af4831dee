#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"

#include <QDate>

namespace orvane {

// Every receipt of the unit, behind DwSubStockInListIncomeForm: receipts of
// all kinds between two dates (or by reference number), the lines of one,
// and the deletion of a receipt. `dw` is the data-centre source; the
// references outlive the list.
class DwSubStockInListIncome {
public:
    static const QString kRecalculate;  // "อย่าลืมสรุปยอดอีกครั้ง"

    DwSubStockInListIncome(DataSource& dw, const SessionState& session, UiServices& ui);

    // The department is the session's.
    void open() { departmentId_ = session_.dwDepartmentId; }
    qint64 departmentId() const { return departmentId_; }

    // "แสดง": with a keyword the receipts whose ds_doc_no contains it (any
    // date), otherwise those dated from..to. Columns: the receipt's,
    // department_name, ds_substockin_type_name.
    RecordSet& show(const QDate& from, const QDate& to, const QString& keyword);
    RecordSet& receipts() { return receipts_; }
    const RecordSet& receipts() const { return receipts_; }
    // The lines of one receipt of the department, with the item's name.
    RecordSet& showLines(qint64 receiptId);
    RecordSet& lines() { return lines_; }
    const RecordSet& lines() const { return lines_; }

    // "ลบรายการรับนี้ ": after the user typed OK, deletes the receipt's lines
    // and header together and reminds to re-run the summary; the card lines
    // written at its confirmation stay. False when not confirmed.
    bool deleteReceipt(qint64 receiptId);

private:
    DataSource& dw_;
    const SessionState& session_;
    UiServices& ui_;
    qint64 departmentId_ = 0;
    RecordSet receipts_;
    RecordSet lines_;
};

}  // namespace orvane
