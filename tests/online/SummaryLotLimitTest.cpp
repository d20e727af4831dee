/*
 * Checks how much of a received lot a unit may still issue: the balance in its latest month
 * summary, less the issues that summary could not have counted. The fixture seeds summaries and
 * issues on both sides of each boundary and records when the latest summary was computed. The test
 * reads the limit directly, then attaches it to StockCardPosting to see it enforced on save.
 * Between postings it writes the issue document itself, because the limit counts documents, not
 * card rows.
 */
#include "CardMovements.h"
#include "LocalDatabase.h"
#include "core/util/UserError.h"
#include "online/SummaryLotLimit.h"
#include "stock/StockCardPosting.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

constexpr qint64 kUnit = 7;
// Chosen to fall between the 08:00 computation and the 09:00 entry of issue 3 on the same day, so
// that issue counts as missing from the summary although it is dated in February.
const QDateTime kComputed(QDate(2024, 3, 2), QTime(8, 0));

// The unit's latest summary (February 2567) holds 10 of receipt line 31;
// three issues came from that line afterwards or beside it.
class SummaryLotLimitTest : public ::testing::Test {
protected:
    SummaryLotLimitTest()
    {
        db.database().runSql(
            "insert into ds_substock_summary (substock_summary_code,department_id,peroid_year,peroid_month,"
            "date_summary) values "
            "('25670131',7,'2567','01','2024-01-31'),('25670229',7,'2567','02','2024-02-29');"
            "insert into ds_substock_summary_detail (substock_summary_code,department_id,icode,"
            "ds_substockin_detail_id,lot_no,balance) values "
            "('25670131',7,'1000001',31,'A1',50),('25670229',7,'1000001',31,'A1',10),"
            "('25670229',7,'1000001',32,'B2',6);"
            "insert into ds_substockout "
            "(ds_substockout_id,ds_substockout_date,stock_department_id,input_date) values"
            " (1,'2024-02-20 10:00',7,'2024-02-20 10:00'),"  // inside the summary
            " (2,'2024-03-01 09:00',7,'2024-03-01 09:00'),"  // dated after its month
            " (3,'2024-02-28 16:00',7,'2024-03-02 09:00'),"  // entered after it was computed
            " (4,'2024-03-05 09:00',8,'2024-03-05 09:00');"  // another unit
            "insert into ds_substockout_detail (ds_substockout_detail_id,ds_substockout_id,icode,"
            "ds_substockin_detail_id,lot_no,qty_out) values "
            "(11,1,'1000001',31,'A1',4),(12,2,'1000001',31,'A1',3),(13,3,'1000001',31,'A1',2),"
            "(14,4,'1000001',31,'A1',1);");
        // Records the computing time for the February summary only. Without that time, an issue
        // entered late but dated within the month could not be told from one the summary already
        // holds.
        recordSummaryComputed(db.source(), kUnit, QStringLiteral("25670229"), kComputed);
    }

    static CardMovement issue(qint64 receiptLine, int qty)
    {
        CardMovement m = test::cardIssue(kUnit, "1000001", 0, 900 + receiptLine, qty, "A1");
        m.subReceiptLineId = receiptLine;
        return m;
    }

    test::LocalDatabase db;
};

}  // namespace

TEST_F(SummaryLotLimitTest, theLatestSummaryBalanceLessTheIssuesItDoesNotContain)
{
    const SummaryLotLimit limit;
    const auto available = limit.available(db.source(), {issue(31, 1), issue(32, 1), issue(33, 1)});
    // February's 10 is the base, not January's 50. Issue 2 (3, dated in March) and issue 3 (2,
    // entered late) come off and leave 5; issue 1 is already inside the balance and issue 4
    // belongs to unit 8.
    EXPECT_EQ(10 - 3 - 2, available.value(limit.lotOf(issue(31, 1))));
    // The movement says lot A1 while the summary row says B2, and the 6 is still found, so the
    // receipt line identifies the lot here.
    EXPECT_EQ(6, available.value(limit.lotOf(issue(32, 1))));
    EXPECT_EQ(0, available.value(limit.lotOf(issue(33, 1))));  // not in the latest summary

    // Two issues made from one summary cannot together take more than it holds.
    StockCardPosting first(db.source(), CardBook::onlineSubStock());
    first.limitIssues(limit);
    first.add(issue(31, 4));
    first.save();
    // Written after first.save(), so that posting was checked against 5 and its 4 fitted. With
    // this document in place the limit drops to 5 - 4 = 1.
    db.source().getDataSet(
        "insert into ds_substockout (ds_substockout_id,ds_substockout_date,stock_department_id,"
        "input_date) values (5,'2024-03-06 10:00',7,'2024-03-06 10:00')");
    db.source().getDataSet(
        "insert into ds_substockout_detail (ds_substockout_detail_id,ds_substockout_id,icode,"
        "ds_substockin_detail_id,lot_no,qty_out) values (15,5,'1000001',31,'A1',4)");
    StockCardPosting second(db.source(), CardBook::onlineSubStock());
    second.limitIssues(limit);
    second.add(issue(31, 2));
    // 2 is more than the 1 left, so the save is refused. The next posting asks for exactly 1 and
    // passes, which shows the limit is inclusive.
    EXPECT_THROW(second.save(), UserError);
    StockCardPosting third(db.source(), CardBook::onlineSubStock());
    third.limitIssues(limit);
    third.add(issue(31, 1));
    EXPECT_EQ(1u, third.save().size());
}
