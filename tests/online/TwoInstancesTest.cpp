#include "CardMovements.h"
#include "DwServerProcess.h"
#include "online/DwSource.h"
#include "stock/LedgerVerifier.h"
#include "stock/StockCardPosting.h"

#include <gtest/gtest.h>

#include <thread>

using namespace orvane;
using test::cardIssue;
using test::cardReceipt;

// Two orvane-dw instances on loopback against one database, as behind a
// balancer that pins each session to one of them: units saving the same
// items at once, every unit through both instances, keep every card clean.
// The named locks live in the one database, so the instances serialise as
// one does.
TEST(TwoInstancesTest, unitsPostingThroughTwoInstancesAtOnceKeepTheCardsClean)
{
    test::TestDatabase db{"dwtwo"};
    db.applySchema();
    test::DwServerProcess first{db};
    test::DwServerProcess second{db};
    const auto post = [](DwSource& dw, std::initializer_list<CardMovement> movements) {
        StockCardPosting posting(dw, CardBook::onlineSubStock());
        for (const auto& m : movements)
            posting.add(m);
        posting.save();
    };
    constexpr qint64 kStores[] = {7, 8};
    {
        DwSource dw(first.endpoint());
        for (qint64 store : kStores)
            post(dw, {cardReceipt(store, "1000001", store, 1000, 0, "A1")});
    }

    constexpr int kUnitsPerStore = 2;  // two workstations of each unit
    constexpr int kSaves = 6;
    std::vector<std::thread> workstations;
    for (int w = 0; w < 2 * kUnitsPerStore; ++w) {
        workstations.emplace_back([&, w] {
            try {
                const qint64 store = kStores[w % 2];
                DwSource viaFirst(first.endpoint());
                DwSource viaSecond(second.endpoint());
                for (int i = 0; i < kSaves; ++i) {
                    const qint64 line = 1000 + w * 100 + i * 2;
                    post((i + w) % 2 ? viaFirst : viaSecond,
                         {cardReceipt(store, "1000001", line, 2, 0, "B" + QString::number(w)),
                          cardIssue(store, "1000001", store, line + 1, 3, "A1")});
                }
            } catch (const std::exception& e) {
                ADD_FAILURE() << "workstation " << w << ": " << e.what();
            }
        });
    }
    for (auto& w : workstations)
        w.join();

    DwSource dw(second.endpoint());
    for (qint64 store : kStores) {
        SCOPED_TRACE(store);
        EXPECT_EQ(1 + kUnitsPerStore * kSaves * 2,
                  dw.sqlInteger("select count(*) from ds_substockcard where department_id=?", {store}));
        EXPECT_EQ(1000 - kUnitsPerStore * kSaves,
                  dw.sqlInteger("select balance from ds_substockcard where department_id=?"
                                " order by ds_substockcard_id desc limit 1",
                                {store}));
    }
    for (const auto& b : LedgerVerifier(dw, CardBook::onlineSubStock()).verify())
        ADD_FAILURE() << "line " << b.lineId << ": " << b.what.toStdString();
}
