#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"

#include <QDate>
#include <QStringList>

namespace orvane {

// The requisition list behind DwPrListForm: the unit's departments on the
// data-centre server, its requisitions between two dates and the lines of
// one. `dw` is the data-centre source; the references outlive the list.
class DwPrList {
public:
    static const QString kNotConnected;      // "Not Connect Remote"
    static const QString kNoDepartment;      // the hospital has not set up the unit
    static const QString kChooseDepartment;  // "เลือกหน่วยงานก่อน"
    static const QString kAccepted;  // "รับใบเบิกแล้ว แก้ไขไม่ได้ "
    static const QString kReportName;  // "CUSTOM-DS-SUBSTOCKCARD-SUBREQUISTION"

    DwPrList(DataSource& dw, const SessionState& session, UiServices& ui);

    // The opening steps after the session was connected again: false (after
    // "Not Connect Remote") when it is not connected. Fills the department
    // names of the unit (those whose oldcode is its hospital code) and
    // chooses the first; tells when the unit has no department.
    bool open(const QString& departmentLabel);

    const QStringList& departmentNames() const { return departmentNames_; }
    // Chooses a department by its name (0 when the name is unknown).
    void chooseDepartment(const QString& name);
    qint64 departmentId() const { return departmentId_; }

    // "แสดง": the department's requisitions dated from..to, both inclusive,
    // with warehouse_name and department_name.
    RecordSet& show(const QDate& from, const QDate& to);
    RecordSet& requisitions() { return requisitions_; }
    const RecordSet& requisitions() const { return requisitions_; }
    // The lines of one requisition.
    RecordSet& showLines(qint64 requisitionId);
    RecordSet& lines() { return lines_; }

    // "เพิ่มใบเบิก": true when a department is chosen, else the message.
    bool canAdd();
    // "แก้ไข": reads accept_yn fresh from the server; false (after the
    // message) when the hospital has accepted the requisition.
    bool canEdit(qint64 requisitionId);

private:
    DataSource& dw_;
    const SessionState& session_;
    UiServices& ui_;
    QStringList departmentNames_;
    qint64 departmentId_ = 0;
    RecordSet requisitions_;
    RecordSet lines_;
};

}  // namespace orvane
