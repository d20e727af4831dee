/*
 * Checks the order quantity suggested from a unit's past use, first as arithmetic and then against
 * a database. The formula test passes made-up months and lots through three static functions, each
 * feeding the next: average use a month, stock usable before it expires, quantity to order. The
 * fixture then writes four months of stock summaries for department 12, which are read through
 * compute, through the requisition editor and through the admin command. A changed seed quantity
 * therefore moves expected figures in several tests.
 */
#include "AdminProcess.h"
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "core/util/UserError.h"
#include "online/ConsumptionSuggestion.h"
#include "online/DwPrListEditor.h"

#include <gtest/gtest.h>

using namespace orvane;
using Month = ConsumptionSuggestion::Month;
using Lot = ConsumptionSuggestion::Lot;

namespace {

const QDate kAsOf(2024, 3, 1);  // a requisition of March 2567

// One row of the table: the input months and lots, then the three expected results. A lot is a
// quantity and an expiry date, with {} for a lot that has none; a month is its code, the quantity
// used and whether stock ran out.
struct Case {
    const char* what;
    std::vector<Month> months;  // newest first
    std::vector<Lot> lots;
    int targetMonths;
    double amc;
    int usable;
    int suggested;
};

// The formula on a table of months and lots.
TEST(ConsumptionFormula, tableOfMonthsAndLots)
{
    // 30 days are 0.986 month, enough to use 98 at 100 a month, so the lot of 60 counts in full.
    // It takes 60 of the 151 that can be used by the later date, which leaves room for 91 of the
    // lot of 200: 60 + 91 = 151.
    const QDate in1Month = kAsOf.addDays(30);
    // 46 / 30.4375 = 1.511 months, so at 100 a month 151.1 can be used before this date, counted
    // as 151 whole units. Of a lot of 300 the rest is lost, and the target of 200 still lacks 49.
    const QDate in45Days = kAsOf.addDays(46);  // 1.51 months at 365.25 / 12 days
    // With 10, 100 and 80 used and the 10 in a stock-out month, the average is (100 + 80) / 2 =
    // 90, and 90 x 2 - 20 = 160 is ordered. When every month ran out, the largest, 70, is taken
    // instead. A lot whose expiry equals the as-of date already counts as expired. The order is
    // rounded up, 20.67 to 21, and stops at zero when stock exceeds the target.
    const std::vector<Case> cases = {
        {"no closed month", {}, {{50, {}}}, 2, 0, 50, 0},
        {"three ordinary months",
         {{"256702", 90, false}, {"256701", 120, false}, {"256612", 90, false}},
         {{100, {}}},
         2,
         100,
         100,
         100},
        {"a zero month counts",
         {{"256702", 0, false}, {"256701", 60, false}, {"256612", 90, false}},
         {},
         2,
         50,
         0,
         100},
        {"a stock-out month is left out",
         {{"256702", 10, true}, {"256701", 100, false}, {"256612", 80, false}},
         {{20, {}}},
         2,
         90,
         20,
         160},
        {"every month out: the largest",
         {{"256702", 30, true}, {"256701", 70, true}, {"256612", 0, true}},
         {},
         3,
         70,
         0,
         210},
        {"fractional AMC rounds the order up",
         {{"256702", 10, false}, {"256701", 10, false}, {"256612", 11, false}},
         {},
         2,
         31.0 / 3,
         0,
         21},
        {"stock above the target asks nothing", {{"256702", 10, false}}, {{500, {}}}, 2, 10, 500, 0},
        {"an expired lot counts nothing", {{"256702", 100, false}}, {{80, kAsOf}, {40, {}}}, 2, 100, 40, 160},
        {"a lot expiring before use counts what is used by then",
         {{"256702", 100, false}},
         {{300, in45Days}},
         2,
         100,
         151,
         49},
        {"later lots wait for the earlier ones",
         {{"256702", 100, false}},
         {{60, in1Month}, {200, in45Days}},
         2,
         100,
         151,
         49},
        {"a lot below zero reduces the stock",
         {{"256702", 100, false}},
         {{-30, {}}, {50, {}}},
         1,
         100,
         20,
         80},
        {"no consumption: unexpired lots in full",
         {{"256702", 0, false}},
         {{70, in1Month}, {5, kAsOf}},
         2,
         0,
         70,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The computed average, not the expected one, is passed on, so a wrong average shows in
        // the later checks as well.
        const double amc = ConsumptionSuggestion::averageMonthlyConsumption(c.months);
        EXPECT_NEAR(amc, c.amc, 1e-9);
        const int usable = ConsumptionSuggestion::usableStock(c.lots, amc, kAsOf);
        EXPECT_EQ(usable, c.usable);
        EXPECT_EQ(ConsumptionSuggestion::suggestedQuantity(amc, c.targetMonths, usable), c.suggested);
    }
}

// The reads: the department's last three closed months before the
// requisition's, its items' lots in their latest summary, the unit's setting.
class ConsumptionSuggestionTest : public ::testing::Test {
protected:
    ConsumptionSuggestionTest()
    {
        // Four closed months; the oldest (256611) is beyond the three.
        // Paracetamol: 256612 used 100, 256701 ran out (closed at 0), 256702
        // used 80 with two lots left, one expiring in mid-April.
        // ORS: no line in 256612 (nothing in stock), 0 used in 256701 and
        // 256702.
        month("25661130", "2566", "11", {{"1000001", 1, 900, 0, 900, 0, nullptr}});
        month("25661231", "2566", "12", {{"1000001", 1, 200, 0, 90, 10, nullptr}});
        // Paracetamol closes at 100 - 100 = 0, which marks the month as a stock-out although 100
        // were used. ORS receives 40 and uses none while in stock, so its zero is a real zero that
        // counts in the average.
        month("25670131", "2567", "01",
              {{"1000001", 1, 100, 0, 100, 0, nullptr}, {"1000003", 5, 0, 40, 0, 0, "2025-01-01"}});
        // Lot 2 closes at 100 - 30 = 70 and lot 3 at 50 - 50 = 0. Use is added over the lots: 30 +
        // 50 = 80.
        month("25670229", "2567", "02",
              {{"1000001", 2, 0, 100, 30, 0, "2024-04-15"},
               {"1000001", 3, 0, 50, 50, 0, nullptr},
               {"1000003", 5, 40, 0, 0, 0, "2025-01-01"}});
    }

    // One lot's movements in a month. Closing stock is income + qtyIn - hosxpOut - qtyOut and use
    // is hosxpOut + qtyOut; a null expiry is written as SQL null.
    struct Line {
        const char* icode;
        int lot, income, qtyIn, hosxpOut, qtyOut;
        const char* expiry;
    };
    void month(const char* code, const char* year, const char* m, std::initializer_list<Line> lines)
    {
        std::string sql = std::string(
                              "insert into ds_substock_summary (substock_summary_code,department_id,"
                              "peroid_year,peroid_month) values ('") +
                          code + "',12,'" + year + "','" + m + "');";
        for (const Line& l : lines)
            sql += std::string(
                       "insert into ds_substock_summary_detail (substock_summary_code,department_id,"
                       "icode,ds_substockin_detail_id,income,qty_in,hosxp_out,qty_out,expire_date)"
                       " values ('") +
                   code + "',12,'" + l.icode + "'," + std::to_string(l.lot) + "," + std::to_string(l.income) +
                   "," + std::to_string(l.qtyIn) + "," + std::to_string(l.hosxpOut) + "," +
                   std::to_string(l.qtyOut) + "," +
                   (l.expiry ? "'" + std::string(l.expiry) + "'" : std::string("null")) + ");";
        dw.database().runSql(sql);
    }

    test::LocalDatabase dw{true};
};

TEST_F(ConsumptionSuggestionTest, readsTheLastThreeClosedMonthsAndTheLatestLots)
{
    ConsumptionSuggestion amc(dw.source(), 12);
    amc.compute(kAsOf);
    EXPECT_EQ(amc.closedMonths(), (QStringList{"256702", "256701", "256612"}));
    EXPECT_EQ(amc.targetMonths(), 2);

    const auto* para = amc.item(QStringLiteral("1000001"));
    ASSERT_NE(para, nullptr);
    ASSERT_EQ(para->months.size(), 3u);
    EXPECT_EQ(para->months[0].used, 80);
    EXPECT_FALSE(para->months[0].stockOut);
    EXPECT_TRUE(para->months[1].stockOut);  // closed at 0
    EXPECT_EQ(para->months[2].used, 100);
    // January is left out as a stock-out: (80 + 100) / 2 = 90. Two months need 180, and 70 usable
    // leaves the 110 below.
    EXPECT_DOUBLE_EQ(para->amc, 90);
    EXPECT_EQ(para->stock, 70);
    // The April lot (70 left, 45 days) offers 90 x 1.48 months at most: all 70.
    EXPECT_EQ(para->usable, 70);
    EXPECT_EQ(para->suggested, 110);

    const auto* ors = amc.item(QStringLiteral("1000003"));
    ASSERT_NE(ors, nullptr);
    EXPECT_TRUE(ors->months[2].stockOut);  // no line in 256612
    EXPECT_DOUBLE_EQ(ors->amc, 0);
    EXPECT_EQ(ors->suggested, 0);

    // A requisition of January averages the two months before it and takes
    // the lots of January's own summary.
    amc.compute(QDate(2024, 1, 10));
    EXPECT_EQ(amc.closedMonths(), (QStringList{"256612", "256611"}));
    // These are January's closing balances; February's lots would give 70 for Paracetamol instead.
    EXPECT_EQ(amc.item(QStringLiteral("1000001"))->stock, 0);
    EXPECT_EQ(amc.item(QStringLiteral("1000003"))->stock, 40);
}

TEST_F(ConsumptionSuggestionTest, targetMonthsAreTheUnitsOwnSetting)
{
    ConsumptionSuggestion::writeTargetMonths(dw.source(), 12, 3);
    EXPECT_EQ(ConsumptionSuggestion::readTargetMonths(dw.source(), 12), 3);
    EXPECT_EQ(ConsumptionSuggestion::readTargetMonths(dw.source(), 13), 2);
    // Zero is refused and must leave the stored 3 in place, because the last check still counts
    // with 3: 270 - 70 = 200. Unit 13 above has stored nothing and gets the default of 2.
    EXPECT_THROW(ConsumptionSuggestion::writeTargetMonths(dw.source(), 12, 0), UserError);
    ConsumptionSuggestion amc(dw.source(), 12);
    amc.compute(kAsOf);
    EXPECT_EQ(amc.item(QStringLiteral("1000001"))->suggested, 90 * 3 - 70);
}

TEST_F(ConsumptionSuggestionTest, requisitionFillsQuantitiesAndAddsSuggestedStoreItems)
{
    test::LocalDatabase local;
    // Paracetamol's item_min is 500, so filling up to the minimum would order 430; the 110 checked
    // later shows that the quantity comes from consumption.
    dw.database().runSql(
        "insert into stock_warehouse values (1,'คลังยา รพ.');"
        "insert into ds_mainproduct (icode,warehouse_id,name,istatus,pcu) values "
        "('1000001',1,'Paracetamol','Y','Y'),('1000003',1,'ORS','Y','Y');"
        "insert into ds_subproduct (icode,department_id,name,istatus,item_min) values "
        "('1000001',12,'Paracetamol','Y',500),('1000003',12,'ORS','Y',10);");
    SessionState session;
    test::ScriptedUi ui;
    DwPrListEditor editor(dw.source(), local.source(), session, ui);
    editor.open(12, 0, QDate(2024, 3, 5));
    EXPECT_EQ(editor.fillFromConsumption(), -1);  // no store yet
    editor.chooseWarehouse(QStringLiteral("คลังยา รพ."));
    editor.appendLine();
    editor.lines().setValue(u"icode", QStringLiteral("1000003"));
    editor.lines().setValue(u"qty_in", 7);
    editor.lines().post();

    EXPECT_EQ(editor.fillFromConsumption(), 1);
    ASSERT_EQ(editor.lines().rowCount(), 2);
    editor.lines().moveTo(0);
    EXPECT_EQ(editor.lines().value(u"qty_in").toInt(), 7);  // ORS suggested 0 keeps its own
    editor.lines().moveTo(1);
    EXPECT_EQ(editor.lines().value(u"icode").toString(), QStringLiteral("1000001"));
    EXPECT_EQ(editor.lines().value(u"qty_in").toInt(), 110);
    EXPECT_EQ(editor.lines().value(u"balance").toInt(), 70);
    EXPECT_EQ(editor.suggestedQuantity(QStringLiteral("1000001")).toInt(), 110);
    // An item without figures gives an invalid QVariant, which tells it apart from a suggestion of
    // 0.
    EXPECT_FALSE(editor.suggestedQuantity(QStringLiteral("9999999")).isValid());
}

TEST_F(ConsumptionSuggestionTest, adminCommandPrintsTheSameFigures)
{
    test::AdminProcess admin(dw.params());
    // The month is given in the Buddhist era. A printed row holds the code, the use of each month
    // with the newest first and * for a stock-out, then average, stock, usable stock and
    // suggestion: 90 x 3 - 70 = 200.
    const auto result =
        admin.run({"amc", "--department", "12", "--month", "2567-03", "--target-months", "3"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("target 3 month(s), closed months: 256702 256701 256612"))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains("1000001\t80 100* 100\t90.0\t70\t70\t200")) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains("1000003\t0 0 0*\t0.0\t40\t40\t0")) << result.out.toStdString();
}

}  // namespace
