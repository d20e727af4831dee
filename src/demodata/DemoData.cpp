/*
 * Builds a pharmacy history in memory and writes it into the hospital, unit and portal databases.
 * The constructor draws the items, patient numbers and the first unit's dispensing. fillHospital
 * writes reference rows, then plays the months oldest first and records main-store lots, unit lots
 * and closed months in members. closeMonths runs the month summaries from those members, so it
 * needs fillHospital on the same object first and the dispensing that fillUnit writes. The
 * balances of the summaries then limit what the unit issues to its service points.
 */
#include "demodata/DemoData.h"

#include "demodata/BulkInsert.h"
#include "demodata/DemoCatalog.h"
#include "demodata/DemoClearingOffice.h"
#include "demodata/DemoDrugList.h"
#include "demodata/DemoMainStore.h"
#include "demodata/DemoSubStock.h"

#include "core/util/ThaiCalendar.h"
#include "online/DwSummaryCheckPointEditor.h"
#include "online/MonthSummaryWriter.h"
#include "stock/StockCardPosting.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <random>

namespace orvane::demo {

namespace {

// A fixed seed makes a rerun with the same options and date draw the same data. Adding, removing
// or moving a draw shifts the values that follow it from the same generator.
constexpr quint32 kSeed = 2567;
const QString kStaff = QStringLiteral("admin");

// Gives for example "Paracetamol , 500 mg เม็ด [1000011]". An empty strength is replaced by a
// blank, so three spaces follow the comma in that case.
QString displayName(const DemoData::ItemRow& item)
{
    return item.name + QStringLiteral(" , ") +
           (item.strength.isEmpty() ? QStringLiteral(" ") : item.strength) + u' ' + item.units +
           QStringLiteral(" [") + item.icode + u']';
}

QDate firstOfMonth(const QDate& date)
{
    return QDate(date.year(), date.month(), 1);
}

QDateTime at(const QDate& date, int hour, int minute = 0)
{
    return QDateTime(date, QTime(hour, minute));
}

// A day of the month, but never after today.
QDate dayOf(const QDate& month, int day, const QDate& today)
{
    // The day is first cut to the length of the month, so 31 stays valid in a month of 30 days,
    // and then to today: on the 5th, day 8 of the current month becomes the 5th.
    const QDate date(month.year(), month.month(), std::min(day, month.daysInMonth()));
    return std::min(date, today);
}

}  // namespace

// months_ is computed from options_, so options_ has to be declared before it in the class. A
// positive scale gives 24 months of history, otherwise 4, both counting the current month.
DemoData::DemoData(DemoOptions options) : options_(std::move(options)), months_(options_.scale > 0 ? 24 : 4)
{
    for (const catalog::Item& item : catalog::kItems) {
        // Catalogue items come first and keep their order, because later code addresses items_[0]
        // and items_[1] by position.
        items_.push_back({QString::fromUtf8(item.icode), QString::fromUtf8(item.name),
                          QString::fromUtf8(item.strength), QString::fromUtf8(item.units),
                          QString::fromUtf8(item.dosageform), QString::fromUtf8(item.mainUnit),
                          item.perMainUnit, item.cost, item.drug, item.dailyUse});
    }
    std::mt19937 rng(kSeed);
    const int generated = options_.scale * 500;
    for (int i = 0; i < generated; ++i) {
        // Test items cycle through the 26 catalogue entries: i = 26 is based on Paracetamol again,
        // with code 5000026 and number 27 in its name. The cost becomes 0.5 to 1.49 times that of
        // the base item, and the daily use is drawn anew from 1 to 20.
        const catalog::Item& base = catalog::kItems[i % std::size(catalog::kItems)];
        ItemRow row{QStringLiteral("5%1").arg(i, 6, 10, QLatin1Char('0')),
                    QString::fromUtf8(base.name) + QStringLiteral(" (ชุดทดสอบ %1)").arg(i + 1),
                    QString::fromUtf8(base.strength),
                    QString::fromUtf8(base.units),
                    QString::fromUtf8(base.dosageform),
                    QString::fromUtf8(base.mainUnit),
                    base.perMainUnit,
                    base.cost * (0.5 + (rng() % 100) / 100.0),
                    base.drug,
                    1 + int(rng() % 20)};
        items_.push_back(row);
    }

    // Numbers start at 000001000. The zero padding makes text order equal to number order, so a
    // min(hn) over these patients finds the first one.
    const int patients = options_.scale > 0 ? 2000 * options_.scale : 60;
    for (int i = 0; i < patients; ++i)
        hns_.push_back(QStringLiteral("%1").arg(1000 + i, 9, 10, QLatin1Char('0')));

    // The first unit's dispensing, day by day, over the demo's months.
    const QDate first = firstOfMonth(options_.today).addMonths(-(months_ - 1));
    const int rowsPerDay = options_.scale > 0 ? 300 * options_.scale : 30;
    // Holds positions in items_, so that the draws below pick drugs only; supplies are never
    // dispensed to a patient here.
    std::vector<int> drugs;
    for (int i = 0; i < int(items_.size()); ++i)
        if (items_[i].drug)
            drugs.push_back(i);
    for (QDate day = first; day <= options_.today; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5)
            continue;  // the unit's clinic is closed at weekends
        for (int r = 0; r < rowsPerDay; ++r) {
            const ItemRow& item = items_[drugs[rng() % drugs.size()]];
            // The daily use is spread over the rows of a day and varied by half to about one and a
            // half. With 30 rows, a daily use of 60 gives 60 * 30 / 150 = 12, hence 6 to 17 per
            // row. A daily use of 2 would truncate to 0, which the lower limit of 1 prevents.
            const int qty =
                std::max(1, int(item.dailyUse * rowsPerDay / 150.0 * (0.5 + (rng() % 100) / 100.0)));
            // Times fall between 08:00 and 15:59. They are drawn independently, so the rows of one
            // day are not in time order.
            const QDateTime moment(day, QTime(8 + int(rng() % 8), int(rng() % 60)));
            // About one row in five is marked as having no prescription time; fillUnit writes null
            // rxdate and rxtime for it.
            dispensing_.push_back({item.icode, hns_[rng() % hns_.size()], qty, moment, (rng() % 5) != 0});
        }
    }
}

// Single statements insert the small code tables, and buffered inserts then write one row per
// item, or per item and unit. The codes set here are used again later: warehouse 1, suppliers 1 to
// 3, drug types 01 to 03 and right 89.
void DemoData::fillReference(DataSource& dw)
{
    dw.getDataSet("insert into opdconfig (hospitalcode, hospitalname) values (?, ?)",
                  {QString::fromUtf8(catalog::kHospitalCode), QString::fromUtf8(catalog::kHospitalName)});
    {
        BulkInsert hosp(dw, "hospcode", {"hospcode", "hosptype", "name"});
        hosp.add({QString::fromUtf8(catalog::kHospitalCode), "โรงพยาบาลชุมชน",
                  QString::fromUtf8(catalog::kHospitalName)});
        // The type prefix has its own column, so it is cut from the name: "รพ.สต.บ้านหนองบัว" is
        // stored as "บ้านหนองบัว".
        for (const catalog::Unit& unit : catalog::kUnits)
            hosp.add({QString::fromUtf8(unit.code), "รพ.สต.",
                      QString::fromUtf8(unit.name).remove(QStringLiteral("รพ.สต."))});
    }
    dw.getDataSet("insert into stock_warehouse (warehouse_id, warehouse_name) values (1, ?), (2, ?)",
                  {"คลังยาและเวชภัณฑ์ โรงพยาบาลนาดี", "คลังวัสดุการแพทย์"});
    {
        BulkInsert departments(dw, "stock_department",
                               {"department_id", "department_name", "status_active", "oldcode"});
        for (const catalog::Unit& unit : catalog::kUnits)
            departments.add(
                {unit.departmentId, QString::fromUtf8(unit.name), "Y", QString::fromUtf8(unit.code)});
        // A department inside the hospital, which has no hospital code of its own and therefore a
        // null oldcode.
        departments.add({21, "ห้องจ่ายยาผู้ป่วยนอก", "Y", QVariant()});
    }
    dw.getDataSet("insert into stock_supplier (supplier_id, supplier_name) values (1, ?), (2, ?), (3, ?)",
                  {"องค์การเภสัชกรรม", "บริษัท สยามฟาร์มาซูติคอล จำกัด", "บริษัท ไทยนครพัฒนา จำกัด"});
    dw.getDataSet(
        "insert into ds_drugtype (drugtype_code, warehouse_id, name) values "
        "(\"01\", 1, ?), (\"02\", 1, ?), (\"03\", 1, ?)",
        {"ยาเม็ดและแคปซูล", "ยาน้ำ ยาผง และยาใช้ภายนอก", "เวชภัณฑ์มิใช่ยา"});
    dw.getDataSet(
        "insert into ds_drugplan (code1, name, content, unit) values "
        "(\"ED\", ?, ?, ?), (\"NED\", ?, ?, ?)",
        {"ยาในบัญชียาหลักแห่งชาติ", "แผนจัดซื้อประจำปี", "รายการ", "ยานอกบัญชียาหลักแห่งชาติ", "แผนจัดซื้อประจำปี", "รายการ"});
    dw.getDataSet(
        "insert into drugusage (drugusage, code, name1, name2, name3) values "
        "(\"0001\", \"1x3pc\", ?, ?, ?), (\"0002\", \"1x1hs\", ?, ?, ?)",
        {"รับประทานครั้งละ 1 เม็ด", "วันละ 3 ครั้ง หลังอาหาร", "เช้า กลางวัน เย็น", "รับประทานครั้งละ 1 เม็ด",
         "วันละ 1 ครั้ง ก่อนนอน", ""});
    dw.getDataSet("insert into pttype (pttype, name) values (\"10\", ?), (\"89\", ?), (\"30\", ?)",
                  {"ข้าราชการ", "บัตรประกันสุขภาพถ้วนหน้า", "ประกันสังคม"});
    dw.getDataSet("insert into provis_instype (code, name) values (\"1\", ?), (\"2\", ?)",
                  {"สิทธิหลัก", "สิทธิรอง"});

    // The five inserts below fill side by side in one pass over the items. Their last partial
    // statements go out only when the function returns, so nothing in it may read these tables
    // back.
    BulkInsert sItems(dw, "s_drugitems",
                      {"icode", "name", "strength", "units", "dosageform", "istatus", "cost"});
    BulkInsert drugs(dw, "drugitems",
                     {"icode", "name", "strength", "units", "dosageform", "istatus", "unitcost"});
    BulkInsert products(dw, "ds_product", {"icode", "main_unit_name", "item_per_main_unit"});
    BulkInsert mainProducts(dw, "ds_mainproduct",
                            {"icode", "warehouse_id", "name", "strength", "units", "dosageform", "istatus",
                             "cost", "cost_pcu", "drugtype_code", "drugplan_code", "from_his", "pcu"});
    BulkInsert subProducts(
        dw, "ds_subproduct",
        {"icode", "department_id", "name", "strength", "units", "dosageform", "istatus", "cost", "item_min",
         "item_max", "from_his", "sub_yn", "unit_sub", "main_icode", "pack_ratio", "qty_per_pack"});
    for (const ItemRow& item : items_) {
        const QVariant dosage = item.dosageform.isEmpty() ? QVariant() : QVariant(item.dosageform);
        sItems.add({item.icode, item.name, item.strength, item.units, dosage, "Y", item.cost});
        if (item.drug)
            drugs.add({item.icode, item.name, item.strength, item.units, dosage, "Y", item.cost});
        products.add({item.icode, item.mainUnit, item.perMainUnit});
        // Supplies are 03, tablets and capsules 01, and other drugs 02, such as the powder ORS.
        // These match the ds_drugtype rows inserted above.
        const QString type = !item.drug                                               ? "03"
                             : (item.dosageform == "TAB" || item.dosageform == "CAP") ? "01"
                                                                                      : "02";
        // Costs kept by the store include 7 percent VAT, so 0.32 becomes 0.3424, while s_drugitems
        // and drugitems above keep the cost without it.
        mainProducts.add({item.icode, catalog::kMainStore, item.name, item.strength, item.units, dosage, "Y",
                          item.cost * 1.07, item.cost * 1.07, type, "ED", "HOSxP", "Y"});
        for (const catalog::Unit& unit : catalog::kUnits) {
            // Ten days of use as minimum and forty as maximum: 60 a day gives 600 and 2400.
            // fillUnit writes the same figures into the unit's own copy, so change both together.
            const int minimum = item.dailyUse * 10;
            // The unit's item points to itself as main item at a ratio of 1 to 1, so issued and
            // received quantities need no conversion.
            subProducts.add({item.icode, unit.departmentId, item.name, item.strength, item.units, dosage, "Y",
                             item.cost * 1.07, minimum, minimum * 4, "HOSxP_PCU", "Y", item.units, item.icode,
                             1, 1});
        }
    }
}

// Writes one receipt with a line for each item. Every line is recorded three times with the same
// id and quantities: as a detail row, as a lot in lots_ for later issues to draw from, and as a
// movement on the main store's stock card.
void DemoData::receiveIntoMainStore(DataSource& dw, const QDate& date, int round)
{
    // Adding the round gives each receipt its own expiry dates while a rerun still repeats them.
    std::mt19937 rng(kSeed + round);
    const qint64 stockinId = dw.serialNumber("ds_stockin_id");
    // The ids are reserved as one block, so lineIds[i] belongs to items_[i] throughout the
    // function.
    const auto lineIds = dw.serialNumbers("ds_stockin_detail_id", int(items_.size()));
    // The supplier cycles through ids 1 to 3 with the round; round 4, for example, takes supplier
    // 2.
    dw.getDataSet(
        "insert into ds_stockin (ds_stockin_id, ds_stockin_date, warehouse_id, ds_doc_no, ds_vender_id, "
        "vat, in_type, input_date, staff) values (?, ?, ?, ?, ?, 7, \"NORMAL\", ?, ?)",
        {stockinId, at(date, 10), catalog::kMainStore,
         QStringLiteral("INV%1-%2").arg(date.toString("yyMM")).arg(round), 1 + round % 3, at(date, 10, 30),
         kStaff});

    StockCardPosting posting(dw, CardBook::mainStock());
    BulkInsert lines(
        dw, "ds_stockin_detail",
        {"ds_stockin_detail_id", "ds_stockin_id", "icode", "main_qty_in", "main_unit_name", "item_per_main",
         "qty_in", "qty_free", "sum_price", "vat_price", "in_price", "expire_date", "lot_no"});
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const ItemRow& item = items_[i];
        // Whole boxes for 270 days of one unit's use, rounded up: 60 a day needs 16200 tablets,
        // which is 17 boxes of 1000 and so a quantity of 17000.
        const int boxes = std::max(1, int(std::ceil(item.dailyUse * 9.0 * 30 / item.perMainUnit)));
        const int qty = boxes * item.perMainUnit;
        // Every fifth item, starting with the first, brings a tenth of a box free; for a box of
        // 1000 that is 100.
        const int freeQty = i % 5 == 0 ? item.perMainUnit / 10 : 0;
        const double sum = qty * item.cost;
        const double vat = sum * 0.07;
        // Free goods do not lower the price, because the sum with VAT is divided by the paid
        // quantity alone. For 17000 at 0.32 the sum is 5440.00, VAT is 380.80 and the unit price
        // is 0.3424.
        const double inPrice = (sum + vat) / qty;
        const QDate expire = date.addMonths(18 + int(rng() % 18));
        // A letter for the round, year and month, then 100 plus the item's position: round 4 in
        // March 2024 gives item 2 the lot E2403102. After 26 rounds the letter starts again at A.
        const QString lotNo = QStringLiteral("%1%2")
                                  .arg(QChar(u'A' + round % 26))
                                  .arg(date.toString("yyMM") + QString::number(100 + i));
        lines.add({lineIds[i], stockinId, item.icode, boxes, item.mainUnit, item.perMainUnit, qty, freeQty,
                   sum, vat, inPrice, expire, lotNo});
        // Free goods count towards the stock that can be issued.
        lots_[item.icode].push_back({lineIds[i], item.icode, lotNo, expire, inPrice, qty + freeQty});

        CardMovement m;
        m.kind = CardMovement::Kind::Receipt;
        m.store = catalog::kMainStore;
        m.icode = item.icode;
        // In the main store a lot is identified by the receipt line that brought it in, so both
        // ids are the same here. Issues later quote it as lotId beside their own line id.
        m.lotId = m.documentLineId = lineIds[i];
        m.lotNo = lotNo;
        m.qty = qty;
        m.freeQty = freeQty;
        m.when = at(date, 10);
        m.staff = kStaff;
        posting.add(m);
    }
    // Sent explicitly so that the detail rows are stored, and a failure is thrown, before the
    // stock card is saved.
    lines.flush();
    posting.save();
}

// Allocates a month's supply from the lots first and writes the documents afterwards. With
// received set, the unit's receipt follows, with its own card and lots; without it, a requisition
// is written before the issue and the goods stay on their way.
void DemoData::issueToUnit(DataSource& dw, int departmentId, const QDate& date, bool received, int round)
{
    // Points into lots_ and items_, so neither may grow while these lines are in use.
    struct Line {
        qint64 id;
        const Lot* lot;
        const ItemRow* item;
        int qty;
        int freeQty;
    };
    std::vector<Line> lines;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const ItemRow& item = items_[i];
        // Use of 22 days rounded to the nearest ten: 60 a day gives 1320, and 3 a day gives 66,
        // rounded to 70.
        int wanted = std::max(10, int(std::lround(item.dailyUse * 22 / 10.0)) * 10);
        // First expiry first, from lots still holding stock.
        std::vector<Lot*> candidates;
        for (Lot& lot : lots_[item.icode])
            if (lot.remaining > 0)
                candidates.push_back(&lot);
        // Only the pointers are sorted; the lots keep their order in lots_, and the deductions
        // below still reach them.
        std::sort(candidates.begin(), candidates.end(),
                  [](const Lot* a, const Lot* b) { return a->expire < b->expire; });
        for (Lot* lot : candidates) {
            if (wanted == 0)
                break;
            // One item can take several lines: if 1320 are wanted and the earliest lot has 300
            // left, it gives 300 and the next lot 1020. When the lots run out, the item is issued
            // short and the rest is dropped.
            const int qty = std::min(wanted, lot->remaining);
            lot->remaining -= qty;
            wanted -= qty;
            lines.push_back({0, lot, &item, qty, (i == 0 && round % 2 == 1) ? 20 : 0});
        }
    }
    // Leaves before any serial number is drawn, so an empty issue uses up no document number.
    if (lines.empty())
        return;

    const qint64 stockoutId = dw.serialNumber("ds_stockout_id");
    const auto lineIds = dw.serialNumbers("ds_stockout_detail_id", int(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].id = lineIds[i];
    // Document numbers use the Buddhist year, 2567 for 2024, and the counter's name is built from
    // that year too.
    const int year = buddhistYear(date.year());
    const QString docNo =
        documentNumber(year, int(dw.serialNumber(documentCounterName("ds_stockout_doc_", year))));
    const QDateTime issued = at(date, 13);

    // Stays null when the goods are received at once, since no requisition is written then.
    QVariant requisition;
    if (!received) {
        // The unit's requisition that this issue answers, accepted by the store.
        const qint64 reqId = dw.serialNumber("ds_subrequisition_id");
        const QString reqNo =
            documentNumber(year, int(dw.serialNumber(documentCounterName("ds_subrequisition_doc_", year))));
        dw.getDataSet(
            "insert into ds_subrequisition (ds_subrequisition_id, ds_doc_no, ds_subrequisition_date, "
            "ds_use_date, department_id, warehouse_id, staff, approve_yn, accept_yn) "
            "values (?, ?, ?, ?, ?, ?, ?, \"Y\", \"Y\")",
            {reqId, reqNo, at(date.addDays(-2), 9), date.addDays(3), departmentId, catalog::kMainStore,
             "somsri"});
        BulkInsert reqLines(dw, "ds_subrequisition_detail",
                            {"ds_subrequisition_detail_id", "ds_subrequisition_id", "icode", "product_name",
                             "qty_in", "unit_name"});
        const auto reqLineIds = dw.serialNumbers("ds_subrequisition_detail_id", int(lines.size()));
        // One line for each issued lot with exactly the issued quantity, so an item split over two
        // lots appears twice. The buffered lines are sent when this block ends, before the issue
        // that refers to the requisition.
        for (std::size_t i = 0; i < lines.size(); ++i)
            reqLines.add({reqLineIds[i], reqId, lines[i].lot->icode, displayName(*lines[i].item),
                          lines[i].qty, lines[i].item->units});
        requisition = reqId;
    }
    dw.getDataSet(
        "insert into ds_stockout (ds_stockout_id, ds_doc_no, ds_stockout_date, warehouse_id, "
        "stock_department_id, input_date, staff, ds_subrequisition_id) values (?, ?, ?, ?, ?, ?, ?, ?)",
        {stockoutId, docNo, issued, catalog::kMainStore, departmentId, issued, kStaff, requisition});

    StockCardPosting posting(dw, CardBook::mainStock());
    {
        BulkInsert detail(dw, "ds_stockout_detail",
                          {"ds_stockout_detail_id", "ds_stockout_id", "icode", "ds_stockin_detail_id",
                           "lot_no", "qty_out", "qty_free", "price", "has_stock"});
        // Each detail row and its card movement share the line id. The enclosing block makes sure
        // that the detail rows are sent before the card is saved.
        for (const Line& l : lines) {
            detail.add({l.id, stockoutId, l.lot->icode, l.lot->id, l.lot->lotNo, l.qty, l.freeQty,
                        l.lot->inPrice, "Y"});
            CardMovement m;
            m.kind = CardMovement::Kind::Issue;
            m.store = catalog::kMainStore;
            m.icode = l.lot->icode;
            m.lotId = l.lot->id;
            m.lotNo = l.lot->lotNo;
            m.documentLineId = l.id;
            m.qty = l.qty;
            m.when = issued;
            posting.add(m);
        }
    }
    posting.save();
    // An issue that has not arrived gets neither a receipt nor lots in unitLots_, so the unit
    // cannot pass on these goods.
    if (!received)
        return;

    // The unit received it two days later.
    const QDate arrival = std::min(date.addDays(2), options_.today);
    // The receipt takes new ids but keeps the document number of the issue and refers to it
    // through ds_stockout_id.
    const qint64 substockinId = dw.serialNumber("ds_substockin_id");
    const auto receiptLineIds = dw.serialNumbers("ds_substockin_detail_id", int(lines.size()));
    dw.getDataSet(
        "insert into ds_substockin (ds_substockin_id, ds_stockout_id, ds_doc_no, department_id, "
        "warehouse_id, "
        "ds_substockin_date, input_date, ds_substockin_type_code, staff) values (?, ?, ?, ?, ?, ?, ?, "
        "\"00\", ?)",
        {substockinId, stockoutId, docNo, departmentId, catalog::kMainStore, at(arrival, 9),
         at(arrival, 9, 15), "somsri"});
    StockCardPosting unitCard(dw, CardBook::onlineSubStock());
    {
        BulkInsert detail(dw, "ds_substockin_detail",
                          {"ds_substockin_detail_id", "ds_substockin_id", "icode", "hosxp_icode", "qty_in",
                           "qty_free", "in_price", "sum_price", "expire_date", "lot_no",
                           "ds_stockin_detail_id", "ds_stockout_detail_id"});
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            detail.add({receiptLineIds[i], substockinId, l.lot->icode, l.lot->icode, l.qty, l.freeQty,
                        l.lot->inPrice, l.qty * l.lot->inPrice, l.lot->expire, l.lot->lotNo, l.lot->id,
                        l.id});
            // closeMonths sorts these lots by item and arrival, and issueToServicePoint draws from
            // them. The quantity includes the free goods.
            unitLots_[departmentId].push_back({receiptLineIds[i], l.lot->id, l.lot->icode, l.lot->lotNo,
                                               l.lot->expire, l.lot->inPrice, l.qty + l.freeQty, arrival});
            CardMovement m;
            m.kind = CardMovement::Kind::Receipt;
            m.store = departmentId;
            m.icode = l.lot->icode;
            m.lotId = l.lot->id;
            m.lotNo = l.lot->lotNo;
            m.documentLineId = receiptLineIds[i];
            // On the unit's card the receipt line also identifies the lot. Later issues carry this
            // id in subReceiptLineId beside their own line id.
            m.subReceiptLineId = receiptLineIds[i];
            m.qty = l.qty;
            m.freeQty = l.freeQty;
            m.when = at(arrival, 9);
            m.staff = QStringLiteral("somsri");
            unitCard.add(m);
        }
    }
    unitCard.save();
}

// The codes written here are used by closeMonths: receivers 02 and 03 for its two issues, and
// source 01 for the receipt from elsewhere.
void DemoData::fillUnitSetup(DataSource& dw, int departmentId)
{
    // The unit's receivers and a source of other receipts.
    dw.getDataSet(
        "insert into ds_paysubto (ds_paysubto_code, department_id, name) values "
        "(\"02\", ?, ?), (\"03\", ?, ?)",
        {departmentId, "ห้องตรวจโรคทั่วไป", departmentId, "งานเยี่ยมบ้าน"});
    dw.getDataSet(
        "insert into ds_substockin_from (ds_substockin_from_code, department_id, name, "
        "ds_substockin_type_code) values (\"01\", ?, ?, \"02\")",
        {departmentId, "สำนักงานสาธารณสุขอำเภอ"});
    // Every hospital item paired with the unit's own HIS item but the last,
    // which the receipt of an issue then reports as unpaired.
    BulkInsert pairs(dw, "ds_pcu_icode", {"icode", "department_id", "pcu_icode", "icode_match"});
    // Comparing i + 1 with the size skips the last item and also copes with an empty list, where
    // size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < items_.size(); ++i)
        pairs.add({items_[i].icode, departmentId, items_[i].icode, "Y"});
}

// A receipt of goods from the district health office (type "02"), with its
// card line.
void DemoData::receiveFromElsewhere(DataSource& dw, int departmentId, const QDate& date)
{
    // The second catalogue item, Amoxicillin. Its new lot is not added to unitLots_, so the issues
    // to service points do not draw from it.
    const ItemRow& item = items_[1];
    const qint64 receiptId = dw.serialNumber("ds_substockin_id");
    const qint64 lineId = dw.serialNumber("ds_substockin_detail_id");
    const QDateTime when = at(date, 11);
    const QString lotNo = QStringLiteral("SSO") + date.toString(QStringLiteral("yyMM"));
    // The number is the time stamp followed by the minute twice, padded and then plain: 3 May 2024
    // at 11:00 gives 20240503-110000000.
    dw.getDataSet(
        "insert into ds_substockin (ds_substockin_id, ds_doc_no, department_id, ds_substockin_date, "
        "input_date, ds_substockin_type_code, ds_substockin_from_code, staff) "
        "values (?, ?, ?, ?, ?, \"02\", \"01\", ?)",
        {receiptId,
         when.toString("yyyyMMdd-hhmmss") + when.toString("mm") + QString::number(when.time().minute()),
         departmentId, when, when, "somsri"});
    dw.getDataSet(
        "insert into ds_substockin_detail (ds_substockin_detail_id, ds_substockin_id, icode, drug_name, "
        "qty_in, qty_free, in_price, sum_price, expire_date, lot_no) values (?, ?, ?, ?, 50, 0, ?, ?, ?, ?)",
        {lineId, receiptId, item.icode, displayName(item), item.cost, item.cost * 50, date.addYears(1),
         lotNo});
    StockCardPosting card(dw, CardBook::onlineSubStock());
    // lotId is left unset because these goods never passed through the main store; the unit's
    // receipt line identifies them instead.
    CardMovement m;
    m.kind = CardMovement::Kind::Receipt;
    m.store = departmentId;
    m.icode = item.icode;
    m.lotNo = lotNo;
    m.documentLineId = lineId;
    m.subReceiptLineId = lineId;
    m.qty = 50;
    m.when = when;
    m.staff = QStringLiteral("somsri");
    card.add(m);
    card.save();
}

// An issue of the unit to one of its receivers from lots of its latest
// summary (two items, from `firstLot` on), with its card lines.
void DemoData::issueToServicePoint(DataSource& dw, int departmentId, const QDate& date,
                                   const QString& receiver, std::size_t firstLot)
{
    std::vector<std::pair<const UnitLot*, int>> takes;
    const std::vector<UnitLot>& lots = unitLots_[departmentId];
    for (std::size_t i = firstLot; i < lots.size() && takes.size() < 2; ++i) {
        // Compares only with the item taken last, which is enough because closeMonths has sorted
        // the lots by item code.
        if (!takes.empty() && takes.back().first->icode == lots[i].icode)
            continue;  // one lot per item
        // A lot without a summary balance is created here with 0 and skipped below. Otherwise a
        // fifth is taken, but at least one: 37 gives 7 and 3 gives 1. The reference lowers
        // carried_ itself, so a later issue sees what is left.
        int& held = carried_[QString::number(lots[i].substockinDetailId)];
        const int qty = std::min(held, std::max(1, held / 5));
        if (qty <= 0)
            continue;
        held -= qty;
        takes.emplace_back(&lots[i], qty);
    }
    // With no balance carried over, for instance when no month is closed yet, no document is
    // written and no number is used.
    if (takes.empty())
        return;
    const int year = buddhistYear(date.year());
    const qint64 issueId = dw.serialNumber("ds_substockout_id");
    const QString docNo =
        documentNumber(year, int(dw.serialNumber(documentCounterName("ds_substockout_doc_", year))));
    const QDateTime when = at(date, 10, 30);
    // The column name `to` needs its backticks because TO is a reserved word.
    dw.getDataSet(
        "insert into ds_substockout (ds_substockout_id, ds_doc_no, stock_department_id, "
        "ds_substockout_date, input_date, ds_paysubto_code, `to`, staff) values (?, ?, ?, ?, ?, ?, ?, ?)",
        {issueId, docNo, departmentId, when, when, receiver, "คลินิกโรคเรื้อรัง", "somsri"});
    const auto lineIds = dw.serialNumbers("ds_substockout_detail_id", int(takes.size()));
    StockCardPosting card(dw, CardBook::onlineSubStock());
    {
        BulkInsert detail(dw, "ds_substockout_detail",
                          {"ds_substockout_detail_id", "ds_substockout_id", "icode", "lot_no", "qty_out",
                           "ds_substockin_detail_id", "out_price"});
        for (std::size_t i = 0; i < takes.size(); ++i) {
            const UnitLot& lot = *takes[i].first;
            detail.add({lineIds[i], issueId, lot.icode, lot.lotNo, takes[i].second, lot.substockinDetailId,
                        lot.inPrice});
            CardMovement m;
            m.kind = CardMovement::Kind::Issue;
            m.store = departmentId;
            m.icode = lot.icode;
            m.lotNo = lot.lotNo;
            m.documentLineId = lineIds[i];
            // Links the issue to the unit's receipt line whose stock it reduces.
            m.subReceiptLineId = lot.substockinDetailId;
            m.qty = takes[i].second;
            m.when = when;
            m.staff = QStringLiteral("somsri");
            card.add(m);
        }
    }
    card.save();
}

// Reference rows come first, because documents use their ids and fillHospitalRights changes one of
// them. The months then run from oldest to newest, so that an issue finds only lots that have
// already been received.
void DemoData::fillHospital(DataSource& dw)
{
    fillReference(dw);
    const QDate thisMonth = firstOfMonth(options_.today);
    const QDate first = thisMonth.addMonths(-(months_ - 1));
    int round = 0;
    for (int m = 0; m < months_; ++m) {
        const QDate month = first.addMonths(m);
        // Goods arrive every third month and also in the month the other units join. With four
        // months that means months 0, 2 and 3. Receipt on day 3 at 10:00 precedes the issues on
        // day 8 at 13:00, even when both days are cut to today.
        if (m % 3 == 0 || m == months_ - 2)
            receiveIntoMainStore(dw, dayOf(month, 3, options_.today), round++);
        for (const catalog::Unit& unit : catalog::kUnits) {
            // The other units joined two months ago.
            if (unit.departmentId != catalog::kUnits[0].departmentId && m < months_ - 2)
                continue;
            const bool current = month == thisMonth;
            // The issue of the current month is left unreceived. The round counter is shared with
            // the receipts, so its parity, which decides on free goods, also depends on them.
            issueToUnit(dw, unit.departmentId, dayOf(month, 8, options_.today), !current, round++);
        }
        // The previous month counts as closed only after the 5th. On 4 May the last closed month
        // is March; on 6 May it is April.
        if (month < thisMonth.addMonths(-1) || (month < thisMonth && options_.today.day() > 5))
            closedMonths_.push_back(month);
    }
    fillUnitSetup(dw, catalog::kUnits[0].departmentId);
    DemoSubStock(options_.today, months_, options_.scale).fill(dw);
    fillHospitalRights(dw);
    fillMainStore(dw, options_.today, options_.userPassword);
    fillHospitalDrugList(dw, catalog::kUnits[0].departmentId);
}

// Sorts the unit's lots, computes the summaries in order, locks the older ones and then adds
// movements of the current month. Without closed months no balances are carried over and both
// issues write nothing.
void DemoData::closeMonths(DataSource& dw, DataSource& his)
{
    const QDate thisMonth = firstOfMonth(options_.today);
    const int unit = catalog::kUnits[0].departmentId;
    std::vector<UnitLot>& lots = unitLots_[unit];
    // Groups the lots by item, oldest arrival first, as issueToServicePoint expects. The stable
    // sort keeps lots that arrived together in the expiry order in which they were issued.
    std::stable_sort(lots.begin(), lots.end(), [](const UnitLot& a, const UnitLot& b) {
        return a.icode != b.icode ? a.icode < b.icode : a.received < b.received;
    });
    // The unit closes its months with the summary's own computation, oldest
    // first, and its administrator locks each but the latest.
    SummaryProgress quiet;
    for (const QDate& month : closedMonths_) {
        MonthSummaryRequest request;
        request.departmentId = unit;
        request.year = buddhistYear(month.year());
        request.month = month.month();
        DwSummaryCheckPointEditor editor(dw, his, quiet, true);
        editor.open(request);
        editor.recalculateAndSave(QStringLiteral("somsri"));
        // The key is the unit's receipt line id as text. Later months overwrite earlier balances,
        // so the issues below start from the newest figure for a lot; a line without a balance
        // counts as 0.
        for (const SummaryLine& line : editor.summary().lines())
            carried_[QString::number(line.lotId)] = line.balance.value_or(0);
    }
    // Stops one short so that the latest summary stays open. With February, March and April
    // closed, February and March are locked. The form i + 1 < size() also holds for an empty list.
    for (std::size_t i = 0; i + 1 < closedMonths_.size(); ++i)
        monthsummary::setLock(dw,
                              summaryCode(buddhistYear(closedMonths_[i].year()), closedMonths_[i].month()),
                              unit, true, kStaff);
    // Since its latest summary the unit has received goods from elsewhere
    // and issued to its service points.
    receiveFromElsewhere(dw, unit, dayOf(thisMonth, 3, options_.today));
    issueToServicePoint(dw, unit, dayOf(thisMonth, 2, options_.today), QStringLiteral("02"), 0);
    // Starts in the middle of the sorted lots to reach other items than the first issue, and draws
    // on balances which that issue may already have lowered.
    issueToServicePoint(dw, unit, options_.today, QStringLiteral("03"), lots.size() / 2);
}

// Writes users, items, patients and the generated dispensing. The clearing-office data comes last
// because it reads the drugs and patients and adds charge lines to the same table as the
// dispensing.
void DemoData::fillUnit(DataSource& his)
{
    const catalog::Unit& unit = catalog::kUnits[0];
    his.getDataSet("insert into opdconfig (hospitalcode, hospitalname) values (?, ?)",
                   {QString::fromUtf8(unit.code), QString::fromUtf8(unit.name)});
    {
        BulkInsert hosp(his, "hospcode", {"hospcode", "hosptype", "name"});
        hosp.add({QString::fromUtf8(catalog::kHospitalCode), "โรงพยาบาลชุมชน",
                  QString::fromUtf8(catalog::kHospitalName)});
        for (const catalog::Unit& u : catalog::kUnits)
            hosp.add({QString::fromUtf8(u.code), "รพ.สต.",
                      QString::fromUtf8(u.name).remove(QStringLiteral("รพ.สต."))});
    }
    const QString password = options_.userPassword;
    // The three logins share the password from the options, stored as its MD5 hash, and differ in
    // their access rights.
    his.getDataSet(
        "insert into opduser (loginname, name, passweb, accessright) values "
        "(\"admin\", ?, md5(?), \"[ADMIN]\"), "
        "(\"somsri\", ?, md5(?), \"[DS_SUBSTOCKIN][DS_MAIN_SUBSTOCK][DS_SUBSTOCK_OUT]\"), "
        "(\"guest\", ?, md5(?), \"\")",
        {"ภก.สมชาย รักษ์ดี", password, "นางสาวสมศรี ใจงาม", password, "ผู้เยี่ยมชม", password});
    his.getDataSet("insert into pttype (pttype, name) values (\"10\", ?), (\"89\", ?), (\"30\", ?)",
                   {"ข้าราชการ", "บัตรประกันสุขภาพถ้วนหน้า", "ประกันสังคม"});

    {
        BulkInsert sItems(his, "s_drugitems",
                          {"icode", "name", "strength", "units", "dosageform", "istatus", "cost"});
        BulkInsert drugs(his, "drugitems",
                         {"icode", "name", "strength", "units", "dosageform", "istatus", "unitcost"});
        BulkInsert supplies(his, "nondrugitems",
                            {"icode", "name", "strength", "units", "istatus", "unitcost"});
        // s_drugitems takes each item, while drugitems and nondrugitems divide them between drugs
        // and supplies. fillClearingOffice later tells the two apart by looking in drugitems.
        for (const ItemRow& item : items_) {
            const QVariant dosage = item.dosageform.isEmpty() ? QVariant() : QVariant(item.dosageform);
            sItems.add({item.icode, item.name, item.strength, item.units, dosage, "Y", item.cost});
            if (item.drug)
                drugs.add({item.icode, item.name, item.strength, item.units, dosage, "Y", item.cost});
            else
                supplies.add({item.icode, item.name, item.strength, item.units, "Y", item.cost});
        }
    }
    fillUnitOwnItems(his);
    {
        // The unit's own copy of its item set-up on the data centre: the
        // requisition picker takes the unit and the minimum from here.
        BulkInsert subProducts(his, "ds_subproduct",
                               {"icode", "department_id", "name", "strength", "units", "istatus", "item_min",
                                "item_max", "unit_sub"});
        for (const ItemRow& item : items_) {
            const int minimum = item.dailyUse * 10;
            subProducts.add({item.icode, unit.departmentId, item.name, item.strength, item.units, "Y",
                             minimum, minimum * 4, item.units});
        }
    }
    {
        // A generator of its own, so the names do not depend on how many draws the constructor
        // made.
        std::mt19937 rng(kSeed);
        BulkInsert patients(his, "patient", {"hn", "pname", "fname", "lname", "sex", "birthday"});
        for (const QString& hn : hns_) {
            // Prefixes 0 and 3 are the male titles and give sex 1, the others 2. Birthdays stop at
            // day 28, so each drawn date exists in every month.
            const int prefix = int(rng() % std::size(catalog::kPrefixes));
            patients.add({hn, QString::fromUtf8(catalog::kPrefixes[prefix]),
                          QString::fromUtf8(catalog::kFirstNames[rng() % std::size(catalog::kFirstNames)]),
                          QString::fromUtf8(catalog::kLastNames[rng() % std::size(catalog::kLastNames)]),
                          (prefix == 0 || prefix == 3) ? "1" : "2",
                          QDate(1940 + int(rng() % 80), 1 + int(rng() % 12), 1 + int(rng() % 28))});
        }
    }
    // With eleven columns, a full statement of 1000 rows binds 11000 values.
    BulkInsert rows(
        his, "opitemrece",
        {"hos_guid", "hn", "vn", "icode", "qty", "income", "vstdate", "vsttime", "rxdate", "rxtime", "staff"},
        1000);
    int visit = 0;
    for (const Dispensing& d : dispensing_) {
        // Ten digits of date and time to the minute, then a three-digit counter: counter 5 on 3
        // May 2024 at 09:07 gives 2405030907005.
        const QString vn =
            d.at.toString("yyMMddhhmmss").left(10) + QString::number(visit++ % 1000).rightJustified(3, u'0');
        // A version 5 UUID is a hash of its name, so a rerun yields the same ids. The name is the
        // full counter, already increased above, and therefore differs for each row although the
        // counter part of vn repeats after 1000.
        rows.add({QUuid::createUuidV5(QUuid(), QString::number(visit)).toString(QUuid::WithBraces).toUpper(),
                  d.hn, vn, d.icode, d.qty, "03", d.at.date(), d.at.time(),
                  d.rxTime ? QVariant(d.at.date()) : QVariant(),
                  d.rxTime ? QVariant(d.at.time().addSecs(600)) : QVariant(), "somsri"});
    }
    // Sends the last partial statement now, so that a failure is thrown rather than swallowed by
    // the destructor.
    rows.flush();
    fillClearingOffice(his, options_.today);
}

void DemoData::fillPortal(DataSource& portal)
{
    BulkInsert hosts(portal, "hospital_host", {"hospcode", "host", "port", "net_user"});
    // Each unit's code leads to the same data-centre host and port, with a user made of the common
    // prefix and the code: demo_ would give demo_03745.
    for (const catalog::Unit& unit : catalog::kUnits)
        hosts.add({QString::fromUtf8(unit.code), options_.dwHost, options_.dwPort,
                   options_.netUser + QString::fromUtf8(unit.code)});
}

}  // namespace orvane::demo
