#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"

#include <QDate>
#include <QStringList>

namespace orvane {

// The hospital's issues waiting for the unit, behind DwSubStockInListForm:
// the issues (ds_stockout) to the unit's department with their receipt and
// requisition, and the lines of one. `dw` is the data-centre source; the
// references outlive the list.
class DwSubStockInList {
public:
    static const QString kReceived;      // "รับเข้าแล้ว"
    static const QString kDeliveryForm;  // "CUSTOM-DS-STOCK-OUT-PCU-BS10": issue id
    static const QString kIssueReport;   // "CUSTOM-DS-STOCK-OUT-PCU-2": issue id, store id

    DwSubStockInList(DataSource& dw, const SessionState& session, UiServices& ui);

    // The department is the session's; the combo offers its name only.
    void open();
    const QStringList& departmentNames() const { return departmentNames_; }
    // Chooses a department by name (0 when the name is unknown).
    void chooseDepartment(const QString& name);
    qint64 departmentId() const { return departmentId_; }

    // "แสดง": the department's issues dated from..to; with `waitingOnly`
    // every issue without a receipt whatever its date, and when `keyword` is
    // not empty only those with a line whose item name contains it.
    // Columns: the issue's, department_name, warehouse_name, ds_substockin_id,
    // ds_substockin_date, receive ("Y"/"N"), req_id, req_doc.
    RecordSet& show(const QDate& from, const QDate& to, bool waitingOnly, const QString& keyword);
    RecordSet& issues() { return issues_; }
    const RecordSet& issues() const { return issues_; }
    // The lines of one issue, with the item's name, the lot's expiry and
    // cost, the item's last cost, and what the receipt made of the line.
    RecordSet& showLines(qint64 stockoutId);
    RecordSet& lines() { return lines_; }

    // "รับสินค้าเข้า": false (after "รับเข้าแล้ว") when the issue has a
    // receipt, read fresh from the server.
    bool canReceive(qint64 stockoutId);

private:
    DataSource& dw_;
    const SessionState& session_;
    UiServices& ui_;
    QStringList departmentNames_;
    qint64 departmentId_ = 0;
    RecordSet issues_;
    RecordSet lines_;
};

}  // namespace orvane
