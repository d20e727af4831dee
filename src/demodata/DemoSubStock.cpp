/*
 * Builds several months of a hospital sub-stock: receipts from the main store, dispensing, closed
 * month summaries, then an issue and a count dated today. receive appends each lot to lots_ and
 * marks its main-store line in received_; dispense takes its drugs from lots_, and issueAndCount
 * works on the last three entries. The summaries come after receipts and dispensing so that both
 * are in the database when they are computed. The main store's receipts have to be there first,
 * since receive draws its lots from them.
 */
#include "demodata/DemoSubStock.h"

#include "demodata/BulkInsert.h"
#include "demodata/DemoCatalog.h"

#include "core/util/ThaiCalendar.h"
#include "stock/StockCardPosting.h"
#include "stock/SummaryRecord.h"
#include "substock/LocalSubStock.h"
#include "substock/SummaryCheckPointEditor.h"

#include <random>

namespace orvane::demo {

namespace {

using localsubstock::kDepartmentId;

constexpr quint32 kSeed = 2568;
const QString kStaff = QStringLiteral("somsri");

QDate firstOfMonth(const QDate& date)
{
    return QDate(date.year(), date.month(), 1);
}

}  // namespace

void DemoSubStock::fill(DataSource& hospital)
{
    fillReference(hospital);
    const QDate thisMonth = firstOfMonth(today_);
    // The current month counts as one of months_: with 4 in June, the first is March.
    const QDate first = thisMonth.addMonths(-(months_ - 1));
    for (int m = 0; m < months_; ++m) {
        const QDate month = first.addMonths(m);
        // Receipts fall on the 6th, or on today if the current month has not got that far: on 3
        // June the June receipt is dated the 3rd.
        receive(hospital, std::min(QDate(month.year(), month.month(), 6), today_), m);
    }
    dispense(hospital, QDate(first.year(), first.month(), 6));
    closeMonths(hospital);
    issueAndCount(hospital);
}

void DemoSubStock::fillReference(DataSource& db)
{
    db.getDataSet(
        "insert ignore into stock_department (department_id, department_name, status_active) "
        "values (?, ?, \"Y\")",
        {kDepartmentId, "คลังย่อยห้องจ่ายยา โรงพยาบาลนาดี"});
    // Every item of s_drugitems becomes an item of the sub-stock, so that table has to be filled
    // beforehand.
    db.getDataSet(
        "insert into ds_subproduct (icode, department_id, name, strength, units, dosageform, istatus, "
        "cost, from_his) select icode, ?, name, strength, units, dosageform, \"Y\", cost, \"HOSxP\" "
        "from s_drugitems",
        {kDepartmentId});
    db.getDataSet(
        "insert ignore into ds_subpermission (loginname, department_id) values (\"admin\", ?), "
        "(\"somsri\", ?)",
        {kDepartmentId, kDepartmentId});
    db.getDataSet(
        "insert ignore into ds_paysubto (ds_paysubto_code, department_id, name) values "
        "(\"02\", ?, ?), (\"03\", ?, ?)",
        {kDepartmentId, "ห้องฉุกเฉิน", kDepartmentId, "หอผู้ป่วยใน"});
    std::mt19937 rng(kSeed);
    BulkInsert patients(db, "patient", {"hn", "pname", "fname", "lname"});
    // Gives hn 200000000 to 200000039; dispense builds hn by the same pattern and range, so both
    // have to change together.
    for (int i = 0; i < 40; ++i)
        patients.add({QStringLiteral("2%1").arg(i, 8, 10, QLatin1Char('0')),
                      QString::fromUtf8(catalog::kPrefixes[rng() % std::size(catalog::kPrefixes)]),
                      QString::fromUtf8(catalog::kFirstNames[rng() % std::size(catalog::kFirstNames)]),
                      QString::fromUtf8(catalog::kLastNames[rng() % std::size(catalog::kLastNames)])});
}

// One receipt of the month into the sub-stock from the main store's newest
// lots of ten drugs (200 x scale at a scale), with the lots' "IN" card lines as the receipt of a
// main-store issue writes them.
void DemoSubStock::receive(DataSource& db, const QDate& date, int round)
{
    // Only lots that reached store 1 before 08:00 of the receipt's day qualify, and the join
    // leaves out items without a drugitems row. The loop below needs this order: lots of one item
    // together, newest first.
    const RecordSet mainLots = db.getDataSet(
        "select d.ds_stockin_detail_id, d.icode, d.lot_no, d.expire_date, d.in_price from ds_stockin_detail "
        "d "
        "join ds_stockin s on s.ds_stockin_id=d.ds_stockin_id join drugitems g on g.icode=d.icode "
        "where s.warehouse_id=1 and s.ds_stockin_date<? order by d.icode, d.ds_stockin_detail_id desc",
        {QDateTime(date, QTime(8, 0))});
    std::mt19937 rng(kSeed + round);
    const QDateTime when(date, QTime(10, 15));
    const qint64 receiptId = db.serialNumber("ds_substockin_id");
    db.getDataSet(
        "insert into ds_substockin (ds_substockin_id, ds_substockin_date, department_id, warehouse_id, "
        "ds_doc_no, vat, input_date, staff) values (?, ?, ?, ?, ?, 7, ?, ?)",
        {receiptId, when, kDepartmentId, localsubstock::kWarehouseId,
         QStringLiteral("IV%1-%2").arg(buddhistYear(date.year())).arg(round + 101, 4, 10, QLatin1Char('0')),
         when, kStaff});
    struct Take {
        int row;
        int qty;
        int freeQty;
    };
    std::vector<Take> takes;
    const std::size_t itemsPerReceipt = scale_ > 0 ? std::size_t(200 * scale_) : 10;
    QString previous;
    for (int r = 0; r < mainLots.rowCount() && takes.size() < itemsPerReceipt; ++r) {
        const QString icode = mainLots.valueAt(r, 1).toString();
        const qint64 mainLot = mainLots.valueAt(r, 0).toLongLong();
        // A skipped lot leaves previous unchanged, so the next older lot of the same item can
        // still be taken; once one is taken, the item's remaining lots are passed over. Lots
        // rejected by the first two tests use up no random number.
        if (icode == previous || received_.contains(mainLot) || (rng() % 3) == 0)
            continue;  // the newest lot of an item not received yet; some items skip a month
        previous = icode;
        // Gives 200, 300 or 400 pieces, with 10 free in about one line out of four.
        const int qty = 100 * int(2 + rng() % 3);
        takes.push_back({r, qty, (rng() % 4 == 0) ? 10 : 0});
        received_.insert(mainLot);
    }
    // All line ids are drawn in one call, and none when nothing was taken; the receipt then stays
    // without lines.
    const std::vector<qint64> lineIds = takes.empty()
                                            ? std::vector<qint64>{}
                                            : db.serialNumbers("ds_substockin_detail_id", int(takes.size()));
    StockCardPosting card(db, CardBook::subStock());
    BulkInsert lines(db, "ds_substockin_detail",
                     {"ds_substockin_detail_id", "ds_substockin_id", "icode", "qty_in", "qty_free",
                      "sum_price", "vat_price", "in_price", "expire_date", "lot_no", "ds_stockin_detail_id"});
    for (std::size_t t = 0; t < takes.size(); ++t) {
        const int r = takes[t].row;
        const QString icode = mainLots.valueAt(r, 1).toString();
        const qint64 lineId = lineIds[t];
        const int qty = takes[t].qty;
        const int freeQty = takes[t].freeQty;
        const double price = mainLots.valueAt(r, 4).toDouble();
        // The price is taken as including 7% VAT, so the VAT is extracted from the sum: 300 at
        // 1.07 make 321, of which 321 x 0.07 / 1.07 = 21. Free pieces stay out of both amounts.
        lines.add({lineId, receiptId, icode, qty, freeQty, price * qty, price * qty * 0.07 / 1.07, price,
                   mainLots.valueAt(r, 3), mainLots.valueAt(r, 2), mainLots.valueAt(r, 0)});
        CardMovement m;
        m.kind = CardMovement::Kind::Receipt;
        m.store = kDepartmentId;
        m.icode = icode;
        m.lotNo = mainLots.valueAt(r, 2).toString();
        // The movement points to the main store's lot here and to this receipt's own line through
        // subReceiptLineId.
        m.documentLineId = mainLots.valueAt(r, 0).toLongLong();
        m.subReceiptLineId = lineId;
        m.qty = qty;
        m.freeQty = freeQty;
        m.when = when;
        m.staff = kStaff;
        card.add(m);
        lots_.push_back({m.documentLineId, lineId, icode, m.lotNo, qty + freeQty});
    }
    lines.flush();
    card.save();
}

// The hospital's dispensing of the received drugs, weekdays from the first
// receipt on.
void DemoSubStock::dispense(DataSource& db, const QDate& from)
{
    QStringList icodes;
    QSet<QString> seen;
    // An item received in several months is listed once, so repeated receipts do not make it more
    // likely to be dispensed.
    for (const Lot& lot : lots_)
        if (!seen.contains(lot.icode)) {
            seen.insert(lot.icode);
            icodes << lot.icode;
        }
    // Also protects the modulo by icodes.size() below, which must not be zero.
    if (icodes.isEmpty())
        return;
    std::mt19937 rng(kSeed);
    BulkInsert rows(db, "opitemrece",
                    {"hos_guid", "hn", "vn", "icode", "qty", "income", "vstdate", "vsttime", "rxdate",
                     "rxtime", "staff", "stock_department_id"},
                    1000);
    int n = 0;
    for (QDate day = from.addDays(1); day <= today_; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5)
            continue;
        for (int r = 0; r < 8 + 30 * scale_; ++r, ++n) {
            const QTime time(8 + int(rng() % 8), int(rng() % 60));
            // About one row in five has no rxdate and rxtime. The others get the visit time plus
            // 15 minutes, 16:14 at the latest, so the date stays the same.
            const bool rx = rng() % 5 != 0;
            rows.add({QStringLiteral("{HOSP-%1}").arg(n, 8, 10, QLatin1Char('0')),
                      QStringLiteral("2%1").arg(int(rng() % 40), 8, 10, QLatin1Char('0')),
                      day.toString("yyMMdd") + QStringLiteral("%1").arg(n % 10000, 4, 10, QLatin1Char('0')),
                      icodes.at(int(rng() % icodes.size())), 1 + int(rng() % 8), "03", day, time,
                      rx ? QVariant(day) : QVariant(), rx ? QVariant(time.addSecs(900)) : QVariant(), kStaff,
                      kDepartmentId});
        }
    }
}

// Every month before this one is closed with the summary's own computation,
// oldest first; all but the latest are locked.
void DemoSubStock::closeMonths(DataSource& db)
{
    const QDate thisMonth = firstOfMonth(today_);
    std::vector<QDate> closed;
    // With months_ = 4 in June this closes March, April and May; with months_ = 1 it closes
    // nothing.
    for (QDate month = thisMonth.addMonths(-(months_ - 1)); month < thisMonth; month = month.addMonths(1)) {
        SummaryCheckPointEditor editor(db, true);
        editor.open(buddhistYear(month.year()), month.month());
        editor.recalculateAndSave(kStaff);
        closed.push_back(month);
    }
    // Locking waits until all months are computed. The test is i + 1 < size() because size() - 1
    // would wrap around on an empty list.
    for (std::size_t i = 0; i + 1 < closed.size(); ++i)
        monthsummary::setLock(db, summaryCode(buddhistYear(closed[i].year()), closed[i].month()),
                              kDepartmentId, true, QStringLiteral("admin"));
}

// This month: an issue of two lots to the emergency room and the count of
// one lot, each with its card lines.
void DemoSubStock::issueAndCount(DataSource& db)
{
    // Two lots are issued and a third is counted; received_ lets no main-store lot in twice, so
    // the three differ.
    if (lots_.size() < 3)
        return;
    const Lot& first = lots_[lots_.size() - 1];
    const Lot& second = lots_[lots_.size() - 2];
    const QDateTime when(today_, QTime(13, 30));
    const int year = buddhistYear(today_.year());
    const qint64 issueId = db.serialNumber("ds_substockout_id");
    db.getDataSet(
        "insert into ds_substockout (ds_substockout_id, ds_doc_no, ds_substockout_date, "
        "stock_department_id, ds_paysubto_code, `to`, input_date, staff) values (?, ?, ?, ?, \"02\", ?, ?, "
        "?)",
        {issueId,
         documentNumber(year, int(db.serialNumber(documentCounterName("ds_substockout_doc_", year)))), when,
         kDepartmentId, "รถพยาบาลฉุกเฉิน", when, kStaff});
    const auto lineIds = db.serialNumbers("ds_substockout_detail_id", 2);
    StockCardPosting card(db, CardBook::subStock());
    BulkInsert lines(db, "ds_substockout_detail",
                     {"ds_substockout_detail_id", "ds_substockout_id", "icode", "ds_stockin_detail_id",
                      "lot_no", "qty_out"});
    int i = 0;
    for (const Lot* lot : {&first, &second}) {
        const int qty = 20;
        lines.add({lineIds[std::size_t(i)], issueId, lot->icode, lot->mainLotId, lot->lotNo, qty});
        CardMovement m;
        m.kind = CardMovement::Kind::Issue;
        m.store = kDepartmentId;
        m.icode = lot->icode;
        m.lotId = lot->mainLotId;
        m.lotNo = lot->lotNo;
        // i moves on only here, after the document line has used the same id, so line and card
        // agree.
        m.documentLineId = lineIds[std::size_t(i++)];
        m.qty = qty;
        m.when = when;
        m.staff = kStaff;
        card.add(m);
    }
    lines.flush();
    card.save();

    // The count found two fewer of the third-newest lot than its card holds.
    const Lot& counted = lots_[lots_.size() - 3];
    // Summed over the lot's card lines; the lot is not one of the two issued above, so their 20
    // pieces do not enter.
    const int held =
        int(db.sqlInteger("select ifnull(sum(ifnull(qty_in,0)-ifnull(qty_out,0)),0) from ds_substockcard "
                          "where department_id=? and ds_stockin_detail_id=?",
                          {kDepartmentId, counted.mainLotId}));
    StockCardPosting count(db, CardBook::subStock());
    // The counted quantity is passed, not the shortage: 310 held becomes 308, and 1 becomes 0.
    count.addAdjustment(kDepartmentId, counted.mainLotId, std::max(held - 2, 0),
                        QDateTime(today_, QTime(16, 0)), QStringLiteral("admin"));
    count.save();
}

}  // namespace orvane::demo
