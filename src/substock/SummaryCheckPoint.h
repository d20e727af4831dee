#pragma once

#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

#include <QDate>

namespace orvane {

// The month summaries of the local sub-stock, behind SummaryCheckPointForm:
// the twelve months of a year, the lines of one, an item's receipts,
// dispensing and months, and what is done to a month (recompute, delete,
// lock, unlock). A locked month is recomputed or deleted only by holders of
// "ADMIN"; the others are told "Locked". Reads throw DatabaseError. The
// references outlive the object.
class SummaryCheckPoint {
public:
    static const QString kPrintName;          // "DS_ORVANE_SUMMARY_REPORT"
    static const QString kPrintReport;        // "CUSTOM-DS_ORVANE_SUMMARY_REPORT"
    static const QString kReceiptReports;     // "CUSTOM-ORVANE1-%"
    static const QString kDispensingReports;  // "CUSTOM-ORVANE2-%"
    static const QString kHistoryReports;     // "CUSTOM-ORVANE3-%"

    SummaryCheckPoint(DataSource& source, UiServices& ui, bool isAdmin);

    // The BE years of the HIS's dispensing (this year when there is none).
    QList<int> years(const QDate& today = QDate::currentDate());

    // "แสดง": the year's twelve months in order; months without a summary
    // are placeholders (saved "N"). Columns peroid_year, peroid_month,
    // date_summary, time_summary, lock, substock_summary_code, staff, saved.
    RecordSet& showMonths(int buddhistYear);
    RecordSet& months() { return months_; }
    int yearOf(int monthRow) const;
    int monthOf(int monthRow) const;
    QString codeOf(int monthRow) const;

    // "ค้นหา": the month's lines whose name contains `search`, with balance
    // <= 0 when onlyEmpty, else > 0. Columns name, income, qty_in,
    // hosxp_out, balance, icode, ISPrint.
    RecordSet& showLines(int monthRow, const QString& search, bool onlyEmpty);
    RecordSet& lines() { return lines_; }

    // A click on a line: the item's months ("Stock Card"); and, when it had
    // something brought forward or received, "Cal": its receipts of the month
    // and its dispensing from the month's start (from its first receipt
    // when nothing came forward).
    void showHistory(int monthRow, const QString& icode, int income, int qtyIn);
    RecordSet& receipts() { return receipts_; }
    RecordSet& dispensing() { return dispensing_; }
    RecordSet& history() { return history_; }
    QDateTime receiptsFrom() const { return receiptsFrom_; }
    QDateTime receiptsTo() const { return receiptsTo_; }
    QDateTime dispensingFrom() const { return dispensingFrom_; }
    QDateTime dispensingTo() const { return dispensingTo_; }

    // The lock check of "ReCal", "ลบ" and "สรุปยอด": false (after "Locked")
    // for a locked month and a user without "ADMIN".
    bool mayChange(int monthRow);
    // "ReCal": the month computed and saved as the editor does.
    bool recalculate(int monthRow, const QString& staff);
    // "ลบ" / "DeleteBtn".
    bool remove(int monthRow, const QString& staff);
    // "Lock" / "Un-Lock"; false when the month has no saved summary.
    bool setLocked(int monthRow, bool locked, const QString& staff);

    // "พิมพ์" under the lines: stages the shown lines for this computer;
    // false when there is nothing to print.
    bool stagePrint(int monthRow, const QString& computerName);

private:
    DataSource& source_;
    UiServices& ui_;
    bool isAdmin_;
    RecordSet months_;
    RecordSet lines_;
    RecordSet receipts_;
    RecordSet dispensing_;
    RecordSet history_;
    QDateTime receiptsFrom_, receiptsTo_, dispensingFrom_, dispensingTo_;
};

}  // namespace orvane
