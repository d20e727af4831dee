/*
 * Pours lots into dispensing rows and checks the hand-worked result, with no database involved. A
 * row has to be full before the next one starts, so one lot may serve several rows and one row may
 * name several lots. distributeAll runs a whole list from the first row, while distribute feeds a
 * single lot in where the last call stopped and returns what is left of it.
 */
#include "substock/DispensingAllocation.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

const QDate kFirstExpiry(2026, 1, 31);
const QDate kSecondExpiry(2026, 6, 30);

TEST(DispensingAllocationTest, rowsTakeTheLotsInCardOrderAndARowServedByTwoListsBoth)
{
    DispensingAllocation a({4, 6, 5});
    // The rows take 4 of A1, then 4 of A1 with 2 of B2, then 5 of B2. A row served by two lots
    // carries the expiry of the lot that completed it.
    a.distributeAll({{QStringLiteral("A1"), 8, kFirstExpiry}, {QStringLiteral("B2"), 10, kSecondExpiry}});

    const auto& rows = a.rows();
    EXPECT_EQ(4, rows[0].allocated);
    EXPECT_EQ(QStringLiteral("A1"), rows[0].lotNos);
    EXPECT_EQ(kFirstExpiry, rows[0].expire);
    EXPECT_EQ(6, rows[1].allocated);
    EXPECT_EQ(QStringLiteral("A1,B2"), rows[1].lotNos);
    EXPECT_EQ(kSecondExpiry, rows[1].expire);
    EXPECT_EQ(5, rows[2].allocated);
    EXPECT_EQ(QStringLiteral("B2"), rows[2].lotNos);
    // 3 of the second lot remain once the rows run out.
    DispensingAllocation again({4, 6, 5});
    EXPECT_EQ(0, again.distribute(QStringLiteral("A1"), 8, kFirstExpiry));
    EXPECT_EQ(3, again.distribute(QStringLiteral("B2"), 10, kSecondExpiry));
}

TEST(DispensingAllocationTest, dispensingBeyondAllLotsKeepsAPartialRowWithoutExpiry)
{
    DispensingAllocation a({5, 9, 4});
    // The lots hold 9 against 18 dispensed: the second row gets 1 + 3 = 4 of its 9, stays the
    // current row and, never being completed, has no valid expiry.
    a.distributeAll({{QStringLiteral("A1"), 6, kFirstExpiry}, {QStringLiteral("B2"), 3, kSecondExpiry}});

    const auto& rows = a.rows();
    EXPECT_EQ(5, rows[0].allocated);
    EXPECT_EQ(4, rows[1].allocated);
    EXPECT_EQ(QStringLiteral("A1,B2"), rows[1].lotNos);
    EXPECT_FALSE(rows[1].expire.isValid());
    EXPECT_EQ(0, rows[2].allocated);
    EXPECT_TRUE(rows[2].lotNos.isEmpty());
    EXPECT_EQ(1u, a.currentRow());
}

TEST(DispensingAllocationTest, aLotOfNothingOffersNothingAndRunningAgainGivesTheSameResult)
{
    DispensingAllocation a({3, 2});
    const std::vector<DispensingAllocation::Lot> lots{{QStringLiteral("OUT"), 0, {}},
                                                      {QStringLiteral("A1"), 4, kFirstExpiry},
                                                      {QStringLiteral("B2"), 9, {}}};
    a.distributeAll(lots);
    const auto first = a.rows();
    a.distributeAll(lots);
    ASSERT_EQ(first.size(), a.rows().size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].allocated, a.rows()[i].allocated);
        EXPECT_EQ(first[i].lotNos, a.rows()[i].lotNos);
    }
    EXPECT_EQ(QStringLiteral("A1,B2"), a.rows()[1].lotNos);

    // "จ่าย" by hand continues where the run stopped; "คำนวน StockCard"
    // starts it at the first row again.
    DispensingAllocation byHand({3, 2});
    byHand.distribute(QStringLiteral("A1"), 1);
    byHand.distribute(QStringLiteral("B2"), 1);
    EXPECT_EQ(2, byHand.rows()[0].allocated);
    EXPECT_EQ(QStringLiteral("A1,B2"), byHand.rows()[0].lotNos);
    // The 2 already allocated survive the restart, so C3 supplies the third and completes the row.
    byHand.restart();
    byHand.distribute(QStringLiteral("C3"), 1);
    EXPECT_EQ(3, byHand.rows()[0].allocated);
    EXPECT_EQ(0u + 1u, byHand.currentRow());
}

}  // namespace
}  // namespace orvane
