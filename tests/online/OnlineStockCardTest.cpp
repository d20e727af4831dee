/*
 * Posts receipts to the online sub-stock card through a running server process and checks the
 * running totals it keeps, first for one client and then for several at once. Each test has its
 * own database and server, and post() saves its movements as one posting.
 */
#include "CardMovements.h"
#include "DwServerProcess.h"
#include "core/db/DatabaseError.h"
#include "online/DwSource.h"
#include "stock/LedgerVerifier.h"
#include "stock/StockCardPosting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace orvane;

namespace {

using test::cardReceipt;

class OnlineStockCardTest : public ::testing::Test {
protected:
    OnlineStockCardTest() { db.applySchema(); }

    std::vector<CardLine> post(DwSource& dw, std::initializer_list<CardMovement> movements)
    {
        StockCardPosting posting(dw, CardBook::onlineSubStock());
        for (const auto& m : movements)
            posting.add(m);
        return posting.save();
    }

    test::TestDatabase db{"dwcard"};
    test::DwServerProcess server{db};
};

}  // namespace

// The first two receipts leave 3 in lot A1 and 7 in all. The third brings 10 and 2 free: 12 in,
// balance 7 + 12 = 19. The lot starts from 3, so " A1 " was matched without its blanks, and its
// balance is expected at 13.
TEST_F(OnlineStockCardTest, receiptOfFreeGoodsOntoAnExistingLotThroughTheServer)
{
    DwSource dw(server.endpoint());
    post(dw, {cardReceipt(7, "1000001", 21, 3, 0, "A1"), cardReceipt(7, "1000001", 22, 4, 0, "B2")});
    const auto lines = post(dw, {cardReceipt(7, "1000001", 23, 10, 2, " A1 ")});
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(7, lines[0].income);
    EXPECT_EQ(12, lines[0].qtyIn);
    EXPECT_EQ(19, lines[0].balance);
    EXPECT_EQ(3, lines[0].incomeByLot);
    EXPECT_EQ(13, lines[0].balanceByLot);
    EXPECT_EQ(3, dw.sqlInteger("select count(*) from ds_substockcard"));
    EXPECT_FALSE(dw.inTransaction());
}

TEST_F(OnlineStockCardTest, unitsSavingTheSameItemAtOnceKeepTheCardUnbroken)
{
    {
        // The scope ends this connection before the threads open theirs.
        DwSource dw(server.endpoint());
        post(dw, {cardReceipt(7, "1000001", 1, 1000, 0, "A1")});
    }
    constexpr int kUnits = 3;
    constexpr int kSaves = 8;
    std::atomic<int> failures{0};
    std::vector<std::thread> units;
    for (int u = 0; u < kUnits; ++u) {
        units.emplace_back([&, u] {
            try {
                DwSource dw(server.endpoint());
                for (int i = 0; i < kSaves; ++i)
                    post(dw, {cardReceipt(7, "1000001", 100 + u * kSaves + i, 2, 1, "A1")});
            } catch (const std::exception& e) {
                // An exception that left the thread function would end the whole program.
                ADD_FAILURE() << e.what();
                ++failures;
            }
        });
    }
    for (auto& unit : units)
        unit.join();
    ASSERT_EQ(0, failures.load());
    DwSource dw(server.endpoint());
    // One opening line and 3 * 8 saves make 25 lines; each save adds 2 + 1, so the last balance is
    // 1000 + 72 = 1072.
    EXPECT_EQ(1 + kUnits * kSaves, dw.sqlInteger("select count(*) from ds_substockcard"));
    EXPECT_EQ(1000 + 3 * kUnits * kSaves,
              dw.sqlInteger("select balance from ds_substockcard order by ds_substockcard_id desc limit 1"));
    for (const auto& b : LedgerVerifier(dw, CardBook::onlineSubStock()).verify())
        ADD_FAILURE() << "line " << b.lineId << ": " << b.what.toStdString();
}
