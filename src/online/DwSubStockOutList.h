#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"

#include <QDate>
#include <QStringList>

namespace orvane {

// The unit's issues, behind DWSubStockOutForm: the issues of the session's
// department between two dates, the lines of one, and the deletion of a line
// or a whole issue (the card lines written at the issue stay; the user is
// reminded to re-run the month's summary). Choosing a department here makes
// it the session's, for every online window opened afterwards. The
// references outlive the list.
class DwSubStockOutList {
public:
    static const QString kChooseDepartment;  // "กรุณาเลือกคลังย่อย"
    static const QString kLineDeleted;  // "อย่าลืม Recal ยอดเดือนที่ลบอีกครั้ง"
    static const QString kIssueDeleted;  // "อย่าลืมสรุปยอดอีกครั้ง"
    static const QString kReport;        // "CUSTOM-DS-SUBSTOCKOUT-01": issue id, department id

    DwSubStockOutList(DataSource& dw, SessionState& session, UiServices& ui);

    // The combo offers the session's department; none is chosen yet.
    void open();
    // Every department of the data centre ("แสดงทั้งหมด", after the passcode).
    void offerAllDepartments();
    const QStringList& departmentNames() const { return departmentNames_; }
    // Chooses by name; the list's and the session's department (0 when the
    // name is unknown).
    void chooseDepartment(const QString& name);
    qint64 departmentId() const { return departmentId_; }

    // "แสดง": the session department's issues dated from..to, with
    // department_name and the receiver's name as payto.
    RecordSet& show(const QDate& from, const QDate& to);
    RecordSet& issues() { return issues_; }
    const RecordSet& issues() const { return issues_; }
    // The lines of one issue with the item's name and total_price.
    RecordSet& showLines(qint64 issueId);
    RecordSet& lines() { return lines_; }
    const RecordSet& lines() const { return lines_; }

    // "เพิ่มรายการจ่าย": true when a department is chosen, else the message.
    bool canAdd();
    // Deletes one issue line at once, with the reminder.
    void deleteLine(qint64 lineId);
    // After the user typed OK, deletes the issue's lines and header together,
    // with the reminder. False when not confirmed.
    bool deleteIssue(qint64 issueId);

private:
    DataSource& dw_;
    SessionState& session_;
    UiServices& ui_;
    QStringList departmentNames_;
    qint64 departmentId_ = 0;
    RecordSet issues_;
    RecordSet lines_;
};

}  // namespace orvane
