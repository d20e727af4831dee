#pragma once

#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

#include <QDate>

namespace orvane {

// The product list of the local sub-stock, behind ProductSubListForm: the
// HIS's drugs with, for the chosen month, what came forward from the
// previous month's summary, what the card received in the month, what the
// HIS dispensed and the balance these give; and the selected drug's card.
// The month is the half-open window of its days. Reads throw DatabaseError;
// nothing is written but the staging rows of the print. The references
// outlive the object.
class ProductSubList {
public:
    static const QString kPrintName;    // "substockcard_balance"
    static const QString kPrintReport;  // "CUSTOM-SUBSTOCKCARD-PRODUCT"

    ProductSubList(DataSource& source, UiServices& ui) : source_(source), ui_(ui) {}

    // The BE years of the HIS's dispensing, earliest to latest (this year
    // when there is none).
    QList<int> years(const QDate& today = QDate::currentDate());
    void setMonth(int buddhistYear, int month);
    int year() const { return year_; }
    int month() const { return month_; }

    // "แสดง": the drugs (s_drugitems in drugitems) whose name contains the
    // trimmed text, in order of name: icode, name (display name), income,
    // qty_in, qty_hosxp, qty_total (0 until computed), balance (0),
    // first_date.
    RecordSet& show(const QString& text);
    RecordSet& items() { return items_; }
    const RecordSet& items() const { return items_; }

    // "คำนวน StockCard" / "ตรวจสอบยอดคงเหลือ": one row; "คำนวน StockCard
    // ทั้งหมด": every row (one read per figure for all of them).
    void recompute(int row);
    void recomputeAll();

    // The item's card in the sub-stock, in key order, each "IN" line with the
    // expiry of its main-stock lot.
    RecordSet& showCard(const QString& icode);
    RecordSet& card() { return card_; }

    // "พิมพ์": every row recomputed, staged in tempreport; returns the value
    // the report is printed with (year and month, "256610").
    QString stagePrint();

private:
    void recomputeRows(const QStringList& icodes);

    DataSource& source_;
    UiServices& ui_;
    int year_ = 0;
    int month_ = 0;
    RecordSet items_;
    RecordSet card_;
};

}  // namespace orvane
