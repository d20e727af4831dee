/*
 * Fills a hospital and a unit database with the demo data through the admin program, then walks
 * through department 11's summaries, oldest first, and recomputes each from both databases. The
 * saved lines must equal the recomputed ones, which holds the stored months to the same rules as
 * the computation.
 */
#include "AdminProcess.h"
#include "LocalDatabase.h"
#include "online/MonthSummaryReference.h"
#include "online/SummaryReads.h"

#include <gtest/gtest.h>

using namespace orvane;

// The demo's closed months are the summary's own computation: recomputing
// one step by step gives the lines it holds; all but the latest are locked,
// with who did it on record.
TEST(DemoMonthsTest, demoMonthsAreClosedByTheSummarysOwnComputation)
{
    test::LocalDatabase hospital(true);
    test::LocalDatabase unit(true);
    test::AdminProcess(hospital.params())
        .writeDemoData(QString::fromStdString(hospital.database().name()),
                       QString::fromStdString(unit.database().name()));

    RecordSet months = hospital.source().getDataSet(
        "select department_id, peroid_year, peroid_month, `lock`, substock_summary_code from "
        "ds_substock_summary where department_id=11 "
        "order by peroid_year, peroid_month");
    // With fewer than two months, the locked and the open case would not both occur below.
    ASSERT_GE(months.rowCount(), 2);
    for (int r = 0; r < months.rowCount(); ++r) {
        MonthSummaryRequest request;
        request.departmentId = months.valueAt(r, 0).toLongLong();
        request.year = months.valueAt(r, 1).toInt();
        request.month = months.valueAt(r, 2).toInt();
        SCOPED_TRACE(request.code().toStdString());
        const auto saved = summaryread::savedLines(hospital.source(), request.code(), request.departmentId);
        EXPECT_FALSE(saved.empty());
        EXPECT_EQ(saved, computeMonthSummaryStepByStep(hospital.source(), unit.source(), request));
        EXPECT_EQ(r + 1 < months.rowCount() ? "Y" : "N", months.valueAt(r, 3).toString());
    }
    // With three months this is 5: three plus two, which fits one entry for each month and one
    // more for each locked month.
    EXPECT_EQ(
        2 * months.rowCount() - 1,
        hospital.source().sqlInteger("select count(*) from ds_substock_summary_log where department_id=11"));
    EXPECT_GT(
        hospital.source().sqlInteger("select count(*) from ds_substock_summary_detail where hosxp_out>0"), 0);
}
