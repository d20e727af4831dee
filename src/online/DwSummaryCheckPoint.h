#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"
#include "online/MonthSummaryRequest.h"

#include <QDate>
#include <QStringList>

namespace orvane {

class DeploymentSettings;

// The summary browser behind DwSummaryCheckPointForm: one department's month
// summaries of a fiscal year (October to September), the lines of a month per
// receipt line and per item, and the history of an item. `dw` is the
// data-centre server, `local` the unit's own database (the HIS's
// dispensing). Read errors of lines and history propagate (the window's guard
// shows them). The references outlive the object.
class DwSummaryCheckPoint {
public:
    static const QString kChooseItemFirst;  // "เลือกรายการสินค้าก่อน"
    static const QString kOwnDepartmentOnly;
    static const QString kAll;          // "ALL": every group
    static const QString kPrintName;    // "DS_ORVANE_SUMMARY_REPORT"
    static const QString kPrintReport;  // "CUSTOM-DS_ORVANE_SUMMARY_REPORT"

    DwSummaryCheckPoint(DataSource& dw, DataSource& local, const SessionState& session, UiServices& ui,
                        bool isAdmin);

    // The fiscal years offered: 2557 up to the one after the current.
    static QList<int> fiscalYears(const QDate& today);

    // The opening: the session's department, its groups.
    void open();
    const QStringList& departmentNames() const { return departmentNames_; }
    void chooseDepartment(const QString& name);
    qint64 departmentId() const { return departmentId_; }
    const QStringList& groupNames() const { return groupNames_; }
    // "แสดงทั้งหมด": after the tool passcode, every department of the server.
    bool showAllDepartments(const DeploymentSettings& deployment);

    // "แสดง": the twelve months of the fiscal year, October first; months
    // without a summary are placeholders (not saved) coded by their own
    // calendar year. Columns peroid_year, peroid_month, date_summary,
    // time_summary, lock, substock_summary_code, staff, saved ("Y"/"N").
    RecordSet& showMonths(int fiscalYear);
    RecordSet& months() { return months_; }
    int fiscalYear() const { return fiscalYear_; }

    // The filters of the lines.
    void setSearch(const QString& text) { search_ = text; }
    void setOnlyEmpty(bool on) { onlyEmpty_ = on; }
    void setGroup(const QString& name) { group_ = name; }
    // "ค้นหา": the lines of a month, per receipt line and per item.
    void showLines(int monthRow);
    RecordSet& perLot() { return perLot_; }
    RecordSet& perItem() { return perItem_; }

    // A click on a line of an item (its income and qty_in decide whether its
    // receipts are read): receipts, movement over the months, issues
    // elsewhere, patient dispensing (by the paired HIS code), and what was
    // done to the month.
    void showHistory(int monthRow, const QString& icode, int income, int qtyIn);
    RecordSet& receipts() { return receipts_; }
    RecordSet& patients() { return patients_; }
    RecordSet& issues() { return issues_; }
    RecordSet& movement() { return movement_; }
    RecordSet& actions() { return actions_; }
    const QString& hisCode() const { return hisCode_; }
    // The month of the history: first moment, last moment ("yyyy-MM-dd hh:mm:ss").
    QString monthFirst() const { return monthFirst_; }
    QString monthLast() const { return monthLast_; }

    // The computation of a month ("สรุปยอด", "ReCal", "Recal เป็นยอดเริ่มต้น",
    // "Recal รายการนี้"): what to compute, or nullopt (after "Locked") when
    // the month is locked and the user lacks "ADMIN".
    std::optional<MonthSummaryRequest> computation(int monthRow, const QString& icode = {},
                                                   bool beginStock = false);
    // The code the month row names (a placeholder's too).
    QString codeOf(int monthRow) const;

    // "Lock" / "Un-Lock": the unit's own department only, recorded with who
    // and when.
    void setLocked(int monthRow, bool locked);
    // "ลบ": false (after "Locked") for a locked month without "ADMIN".
    bool remove(int monthRow);

    // "พิมพ์": stages the shown per-receipt lines in tempreport for this
    // computer; false when there is nothing to print.
    bool stagePrint(const QString& computerName, const QString& groupText, const QString& departmentText);

private:
    void readDepartment(qint64 id);
    // The filters of the lines: on each line (alias d), and on its item (the
    // item's row `alias`, its ds_subproduct p and group g).
    QString lineFilter() const;
    QString itemFilters(const QString& alias, SqlParams& params) const;

    DataSource& dw_;
    DataSource& local_;
    const SessionState& session_;
    UiServices& ui_;
    bool isAdmin_;
    QStringList departmentNames_;
    QStringList groupNames_;
    qint64 departmentId_ = 0;
    int fiscalYear_ = 0;
    QString search_;
    QString group_;
    bool onlyEmpty_ = false;
    RecordSet months_;
    RecordSet perLot_;
    RecordSet perItem_;
    RecordSet receipts_;
    RecordSet patients_;
    RecordSet issues_;
    RecordSet movement_;
    RecordSet actions_;
    QString hisCode_;
    QString monthFirst_;
    QString monthLast_;
    int linesMonth_ = -1;
};

}  // namespace orvane
