/*
 * Tests writing stock card lines with StockCardPosting on a real database. Movements are added to
 * a posting, and save reads the latest balances under locks, chains the lines and stores them in
 * one transaction. LedgerVerifier then reads the card again to check that each line continues from
 * the one before, and StockCardMaintenance removes receipt lines. Some tests run several threads,
 * each with its own session, to show that the locks keep the balances right and that issue limits
 * hold.
 */
#include "CardMovements.h"
#include "LocalDatabase.h"
#include "core/db/DatabaseError.h"
#include "core/util/UserError.h"
#include "stock/IssueLimit.h"
#include "stock/LedgerVerifier.h"
#include "stock/LotKey.h"
#include "stock/StockCardMaintenance.h"
#include "stock/StockCardPosting.h"

#include <gtest/gtest.h>

#include <thread>

using namespace orvane;

namespace {

const QDateTime kDay(QDate(2024, 3, 5), QTime(9, 30));

using test::cardIssue;
using test::cardReceipt;

// The six figures in the order the tests write them: item balance before, quantity in, quantity
// out, item balance after, lot balance before, lot balance after.
struct Balances {
    int income, qtyIn, qtyOut, balance, incomeByLot, balanceByLot;
    bool operator==(const Balances&) const = default;
};

// gtest uses this operator to print a failed comparison. Without it the report would show raw
// bytes. It has to stay in the namespace of Balances to be found.
std::ostream& operator<<(std::ostream& out, const Balances& b)
{
    return out << "{income " << b.income << ", in " << b.qtyIn << ", out " << b.qtyOut << ", balance "
               << b.balance << ", lot " << b.incomeByLot << " -> " << b.balanceByLot << "}";
}

Balances balancesOf(const CardLine& l)
{
    return {l.income, l.qtyIn, l.qtyOut, l.balance, l.incomeByLot, l.balanceByLot};
}

class StockCardPostingTest : public ::testing::Test {
protected:
    test::LocalDatabase db;
    DataSource& source() { return db.source(); }

    // One call is one document: its movements go into a single save and chain in memory. Movements
    // in separate calls chain through the balances stored by the earlier save.
    std::vector<CardLine> post(const CardBook& book, std::initializer_list<CardMovement> movements)
    {
        StockCardPosting posting(source(), book);
        for (const auto& m : movements)
            posting.add(m);
        return posting.save();
    }
    int cardLines(const QString& table) { return int(source().sqlInteger("select count(*) from " + table)); }
};

}  // namespace

TEST_F(StockCardPostingTest, firstReceiptStartsItemAndLotAndSecondLineOfTheItemChains)
{
    const auto lines = post(CardBook::mainStock(),
                            {cardReceipt(1, "1000001", 11, 100, 5), cardReceipt(1, "1000001", 12, 40)});
    ASSERT_EQ(2u, lines.size());
    // The 5 free goods count in the main book: 100 + 5 = 105 for item and lot. The second line
    // goes on from the item's 105, but its lot 12 is new and starts from 0.
    EXPECT_EQ((Balances{0, 105, 0, 105, 0, 105}), balancesOf(lines[0]));
    EXPECT_EQ((Balances{105, 40, 0, 145, 0, 40}), balancesOf(lines[1]));
    // The newest line is the one with the highest id, so ids have to rise in document order for
    // the next document to find the right balance.
    EXPECT_LT(lines[0].id, lines[1].id);

    RecordSet row = source().getDataSet(
        "select qty_free, inv_type, staff, ds_stockin_detail_id from ds_stockcard where ds_stockcard_id=?",
        {lines[0].id});
    EXPECT_EQ(5, row.asInteger(0));
    EXPECT_EQ(QStringLiteral("IN"), row.asString(1));
    EXPECT_EQ(QStringLiteral("pharm"), row.asString(2));
    EXPECT_EQ(11, row.asInteger(3));
}

TEST_F(StockCardPostingTest, issueFromALotWithoutEarlierLineInTheStoreGoesNegative)
{
    post(CardBook::mainStock(), {cardReceipt(1, "1000001", 11, 50)});
    // Lot 11 was received into store 1; store 2 has never seen it.
    const auto lines = post(CardBook::mainStock(), {cardIssue(2, "1000001", 11, 901, 7)});
    // Balances are kept per store. The 50 in store 1 do not count here, so both item and lot start
    // from 0. This posting has no issue limit set, so going below zero is allowed.
    EXPECT_EQ((Balances{0, 0, 7, -7, 0, -7}), balancesOf(lines[0]));
    EXPECT_EQ(901, lines[0].issueLineId.value());
    EXPECT_TRUE(lines[0].staff.isEmpty());  // the main card keeps no staff on issues

    const auto fromStore1 = post(CardBook::mainStock(),
                                 {cardIssue(1, "1000001", 11, 902, 20), cardIssue(1, "1000001", 11, 903, 5)});
    // The negative line of store 2 has not disturbed store 1: the lot goes from 50 to 30, and the
    // second line of the document goes on from there to 25.
    EXPECT_EQ((Balances{50, 0, 20, 30, 50, 30}), balancesOf(fromStore1[0]));
    EXPECT_EQ((Balances{30, 0, 5, 25, 30, 25}), balancesOf(fromStore1[1]));
}

TEST_F(StockCardPostingTest, onlineReceiptOfFreeGoodsRaisesItemButNotLotBalance)
{
    const CardBook& online = CardBook::onlineSubStock();
    post(online, {cardReceipt(7, "1000001", 21, 3, 0, "A1"), cardReceipt(7, "1000001", 22, 4, 0, "B2")});
    const auto lines = post(online, {cardReceipt(7, "1000001", 23, 10, 2, " A1 ")});
    // The item had 3 + 4 = 7 from both lots and gets 10 + 2 = 12, which makes 19. Lot A1 had 3 and
    // gets only the 10 paid ones, which makes 13. The number " A1 " with its blanks is the same
    // lot.
    EXPECT_EQ((Balances{7, 12, 0, 19, 3, 13}), balancesOf(lines[0]));
}

// With the item in two stores, an adjustment builds on the lot's and the
// item's balances in the store being adjusted, and the card stays unbroken.
TEST_F(StockCardPostingTest, adjustmentsBuildOnTheBalancesOfTheAdjustedStore)
{
    const CardBook& book = CardBook::mainStock();
    post(book, {cardReceipt(1, "1000001", 11, 5)});
    post(book, {cardReceipt(2, "1000001", 12, 20)});  // the item's newest line anywhere: store 2, 20

    struct Case {
        qint64 store;
        int target;
        Balances expected;
    };
    // In order: each case builds on the one before.
    const Case cases[] = {
        {1, 9, {5, 4, 0, 9, 5, 9}}, {1, 0, {9, 0, 9, 0, 9, 0}},
        {1, 0, {0, 0, 0, 0, 0, 0}},                                // the same value still writes a line
        {1, 3, {0, 3, 0, 3, 0, 3}}, {2, 4, {20, 4, 0, 24, 0, 4}},  // lot 11 has no line in store 2 yet
    };
    // Store 1 goes 5 to 9 (4 in), 9 to 0 (9 out), 0 to 0, then 0 to 3 (3 in). Store 2 holds 20 of
    // the item in lot 12, so bringing lot 11 from 0 to 4 there makes the item 24. Had the balance
    // been taken from the item's newest line in any store, the first case would have started from
    // 20.
    for (const Case& c : cases) {
        StockCardPosting posting(source(), book);
        posting.addAdjustment(c.store, 11, c.target, kDay, "pharm");
        const auto lines = posting.save();
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ(c.expected, balancesOf(lines[0])) << "store " << c.store << " target " << c.target;
        EXPECT_EQ(QStringLiteral("ADJ"), lines[0].invType);
        EXPECT_EQ(c.store, lines[0].store);
        // The caller gives only a lot id, so the lot number on the line comes from what is already
        // stored for that lot.
        EXPECT_EQ(QStringLiteral("L1"), lines[0].lotNo);
    }
    for (const auto& b : LedgerVerifier(source(), book).verify())
        ADD_FAILURE() << "line " << b.lineId << ": " << b.what.toStdString();

    StockCardPosting negative(source(), book);
    const int before = cardLines("ds_stockcard");
    try {
        // The refusal comes while adding, before anything is written. The next line is reached
        // only if no exception was thrown.
        negative.addAdjustment(1, 11, -1, kDay, "pharm");
        ADD_FAILURE() << "a negative adjustment was taken";
    } catch (const UserError& e) {
        EXPECT_EQ(QStringLiteral("ปรับติดลบไม่ได้ "), e.message());
    }
    // The refused adjustment did not stay in the posting, so this save has nothing to write.
    negative.save();
    EXPECT_EQ(before, cardLines("ds_stockcard"));
}

TEST_F(StockCardPostingTest, removingAReceiptLineKeepsTheLotsIssueAndAdjustmentLines)
{
    const CardBook& book = CardBook::mainStock();
    post(book, {cardReceipt(1, "1000001", 11, 50)});
    post(book, {cardIssue(1, "1000001", 11, 901, 10)});
    StockCardPosting adjust(source(), book);
    // The lot holds 50 - 10 = 40 at this point, so the count of 38 writes an ADJ line with 2 out.
    adjust.addAdjustment(1, 11, 38, kDay, "pharm");
    adjust.save();

    // Takes the lot id and the store. It deletes the lines of the receipt, while the later lines
    // keep the figures they were written with, so the first issue still says it started from 50.
    StockCardMaintenance(source(), book).removeReceiptLines(11, 1);
    EXPECT_EQ(QStringList({"OUT", "ADJ"}),
              source().sqlList("select inv_type from ds_stockcard order by ds_stockcard_id"));

    // The verifier tells the gap the removal left from damage.
    const auto breaks = LedgerVerifier(source(), book).verify();
    ASSERT_FALSE(breaks.empty());
    // A break that names a lot must be explained by the removal. One without a lot is let through.
    for (const auto& b : breaks)
        EXPECT_TRUE(b.explained() || b.lot.isEmpty()) << b.what.toStdString();
}

TEST_F(StockCardPostingTest, aSaveThatFailsPartWayLeavesNothing)
{
    // This row takes key 1, so the header insert prepared below must fail on the duplicate key.
    source().getDataSet("insert into ds_stockin (ds_stockin_id, warehouse_id) values (1, 1)");
    // The document header collides with an existing key: the card lines
    // written before it must go too.
    ChangeLog header({FieldDef{"ds_stockin_id", FieldType::Int64, 0, 0, true, false, false, "ds_stockin",
                               "ds_stockin_id"}});
    header.add(Change{ChangeKind::Insert, {}, {qint64(1)}});

    StockCardPosting posting(source(), CardBook::mainStock());
    posting.add(cardReceipt(1, "1000001", 11, 50));
    // The pair gives the changes to a document table and the select that describes its columns.
    // "limit 0" fetches no rows.
    EXPECT_THROW(posting.save({{header, "select * from ds_stockin limit 0"}}), DatabaseError);
    EXPECT_EQ(0, cardLines("ds_stockcard"));
    // The one header is the row inserted at the start, so the failed save added none.
    EXPECT_EQ(1, cardLines("ds_stockin"));
}

TEST_F(StockCardPostingTest, concurrentWorkstationsKeepTheRunningBalancesUnbroken)
{
    // The opening stock is large enough for all issues, so what is tested is the chaining, not a
    // shortage.
    post(CardBook::mainStock(), {cardReceipt(1, "1000001", 11, 100000)});
    constexpr int kWriters = 3;
    constexpr int kSaves = 25;
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            try {
                // Each thread opens its own connection, because one MySQL connection cannot serve
                // several threads at the same time. It also makes the threads compete for locks as
                // separate workstations would.
                MysqlSession session;
                session.open(db.params());
                LocalSource source(session);
                for (int i = 0; i < kSaves; ++i) {
                    StockCardPosting posting(source, CardBook::mainStock());
                    // Saves wait for each other here, and the long timeout keeps a waiting thread
                    // from giving up on a slow machine.
                    posting.setLockTimeout(std::chrono::seconds(30));
                    // Gives each save its own line id: writer 0 uses 1000 to 1024, writer 1 uses
                    // 1025 to 1049, writer 2 uses 1050 to 1074. The receipts add 5000 and so stay
                    // apart from them.
                    const qint64 line = 1000 + w * kSaves + i;
                    posting.add(cardIssue(1, "1000001", 11, line, 3));
                    posting.add(cardReceipt(1, "1000001", 5000 + line, 1));
                    posting.save();
                }
            } catch (const std::exception& e) {
                // An exception that left the thread function would end the whole test program, so
                // it is turned into a test failure here.
                ADD_FAILURE() << e.what();
                ++failures;
            }
        });
    }
    for (auto& t : writers)
        t.join();
    ASSERT_EQ(0, failures.load());

    // 3 writers with 25 saves of 2 lines make 150, plus the opening receipt: 151 lines.
    EXPECT_EQ(1 + 2 * kWriters * kSaves, cardLines("ds_stockcard"));
    // Each save takes 3 and brings 1, so 75 saves lower the item by 150 to 99850. An update lost
    // between two threads would leave a different figure.
    EXPECT_EQ(100000 - 2 * kWriters * kSaves,
              source().sqlInteger("select balance from ds_stockcard order by ds_stockcard_id desc limit 1"));
    const auto breaks = LedgerVerifier(source(), CardBook::mainStock()).verify();
    for (const auto& b : breaks)
        ADD_FAILURE() << "line " << b.lineId << ": " << b.what.toStdString();
}

TEST_F(StockCardPostingTest, removingASubStockReceiptLineLeavesOtherDepartmentsReceiptsOfTheLot)
{
    const CardBook& book = CardBook::onlineSubStock();
    CardMovement toUnit7 = cardReceipt(7, "1000001", 21, 3, 0, "A1");
    CardMovement toUnit8 = cardReceipt(8, "1000001", 22, 4, 0, "A1");
    // In the sub-stock book a receipt line has an id of its own (21, 22) beside the main-stock lot
    // it came from. Removal goes by that lot and the department, so sharing lot 11 is what puts
    // the line of unit 8 at risk.
    toUnit7.lotId = toUnit8.lotId = 11;  // both received main-stock lot 11
    post(book, {toUnit7, toUnit8});
    StockCardMaintenance(source(), book).removeReceiptLines(11, 7);
    EXPECT_EQ(QStringList{"8"}, source().sqlList("select department_id from ds_substockcard"));
}

// One lot known by number is one key: blanks at the ends and letter case do
// not make another lot, in SQL or in memory.
TEST_F(StockCardPostingTest, aLotNumberIsOneKeyWhateverItsCaseAndBlanks)
{
    for (const char* spelling : {"A1", "a1", " A1 ", "a1  "})
        EXPECT_EQ(QStringLiteral("a1"), lotKey(QString::fromLatin1(spelling))) << spelling;
    EXPECT_NE(lotKey(QStringLiteral("A1")), lotKey(QStringLiteral("A1\t")));  // SQL's trim keeps tabs too

    const CardBook& online = CardBook::onlineSubStock();
    post(online, {cardReceipt(7, "1000001", 21, 3, 0, "A1")});
    const auto receipt = post(online, {cardReceipt(7, "1000001", 22, 2, 0, "a1")});
    EXPECT_EQ((Balances{3, 2, 0, 5, 3, 5}), balancesOf(receipt[0]));
    CardMovement issue = cardIssue(7, "1000001", 0, 901, 4, " A1 ");
    const auto issued = post(online, {issue});
    EXPECT_EQ((Balances{5, 0, 4, 1, 5, 1}), balancesOf(issued[0]));
    for (const auto& b : LedgerVerifier(source(), online).verify())
        ADD_FAILURE() << "line " << b.lineId << ": " << b.what.toStdString();
    const RecordSet lots = StockCardMaintenance(source(), online).lotBalances(7);
    // The three spellings make up one group with 3 + 2 - 4 = 1 left.
    ASSERT_EQ(1, lots.rowCount());
    EXPECT_EQ(1, lots.value(u"qty_balance").toInt());
}

TEST_F(StockCardPostingTest, quantitiesOutOfRangeAreRefusedNamingTheLine)
{
    StockCardPosting posting(source(), CardBook::mainStock());
    posting.add(cardReceipt(1, "1000001", 11, 5));
    struct Case {
        int qty, freeQty;
    };
    for (const Case c : {Case{0, 0}, Case{-50, 0}, Case{5, -1}}) {
        try {
            posting.add(cardReceipt(1, "1000002", 12, c.qty, c.freeQty));
            ADD_FAILURE() << "taken: " << c.qty << " free " << c.freeQty;
        } catch (const UserError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("รายการที่ 2"))) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("1000002"))) << e.what();
        }
    }
    // After three refusals the posting is still usable and saves the one good line.
    EXPECT_EQ(1u, posting.save().size());
}

// The limit the issue's picker showed is read again under the locks: for a
// main store the smaller of the lot group's balance and the item's balance
// in the issuing store; for a local sub-stock the lot group's balance.
TEST_F(StockCardPostingTest, anIssueBeyondWhatTheLotHoldsUnderTheLocksIsRefusedAndWritesNothing)
{
    const CardBook& main = CardBook::mainStock();
    // Store 2 holds 500 under the same lot number. They must not raise the limit in store 1.
    post(main, {cardReceipt(1, "1000001", 11, 30, 0, "L-A"), cardReceipt(2, "1000001", 21, 500, 0, "L-A")});
    // An issue from a lot the store never received leaves lot L-A with 30
    // and the item with 20 in store 1.
    post(main, {cardIssue(1, "1000001", 12, 900, 10, "L-X")});

    const LotGroupLimit mainLimit = LotGroupLimit::mainStore();
    auto issue = [&](int qty) {
        StockCardPosting posting(source(), main);
        posting.limitIssues(mainLimit);
        posting.add(cardIssue(1, "1000001", 11, 901, qty, "L-A"));
        posting.save();
    };
    const int before = cardLines("ds_stockcard");
    try {
        // The limit is the smaller of 30 for the lot group and 30 - 10 = 20 for the item, so 21 is
        // one too many although the lot alone would cover it.
        issue(21);
        ADD_FAILURE() << "an issue of 21 was taken from a limit of 20";
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("1000001")) &&
                    e.message().contains(QStringLiteral("L-A")))
            << e.what();
    }
    EXPECT_EQ(before, cardLines("ds_stockcard"));
    // Exactly the limit is allowed. It also shows that the refused try before left no stock
    // reserved.
    EXPECT_NO_THROW(issue(20));

    // Two lines of one document from one lot share its limit.
    const CardBook& sub = CardBook::subStock();
    // A local sub-stock's lots on the card are those the online receiving wrote.
    CardMovement received = cardReceipt(5, "1000001", 31, 8, 0, "L-S");
    received.lotId = 11;
    post(CardBook::onlineSubStock(), {received});
    const LotGroupLimit subLimit = LotGroupLimit::localSubStock();
    StockCardPosting twoLines(source(), sub);
    twoLines.limitIssues(subLimit);
    twoLines.add(cardIssue(5, "1000001", 11, 701, 5, "L-S"));
    twoLines.add(cardIssue(5, "1000001", 11, 702, 4, "l-s "));
    // 5 + 4 = 9 is more than the 8 in the lot, although each line alone would fit. "l-s " has the
    // same key as "L-S", so another spelling does not get round the limit. The refusal covers the
    // whole document.
    EXPECT_THROW(twoLines.save(), UserError);
    StockCardPosting fits(source(), sub);
    fits.limitIssues(subLimit);
    fits.add(cardIssue(5, "1000001", 11, 701, 5, "L-S"));
    // 5 + 3 = 8 uses up the lot exactly. That this fits also shows that the first line of the
    // refused document was not stored.
    fits.add(cardIssue(5, "1000001", 11, 702, 3, "l-s "));
    EXPECT_EQ(2u, fits.save().size());
}

TEST_F(StockCardPostingTest, workstationsIssuingFromOneLotAtOnceNeverTakeMoreThanItHolds)
{
    post(CardBook::mainStock(), {cardReceipt(1, "1000001", 11, 30)});
    constexpr int kWriters = 4;
    constexpr int kTries = 3;
    // The threads count in these together, hence atomic.
    std::atomic<int> issued{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            try {
                MysqlSession session;
                session.open(db.params());
                LocalSource source(session);
                const LotGroupLimit limit = LotGroupLimit::mainStore();
                for (int i = 0; i < kTries; ++i) {
                    StockCardPosting posting(source, CardBook::mainStock());
                    posting.setLockTimeout(std::chrono::seconds(30));
                    // The limit is checked during save, after the locks are taken. A check made
                    // before them could let two threads both see the last 10 and both take it.
                    posting.limitIssues(limit);
                    posting.add(cardIssue(1, "1000001", 11, 1000 + w * kTries + i, 10));
                    try {
                        posting.save();
                        ++issued;
                    } catch (const UserError&) {
                        // A refusal is an expected result here, so the thread counts it and goes
                        // on to its next try. Other exceptions go to the outer handler and fail
                        // the test.
                        ++refused;
                    }
                }
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        });
    }
    for (auto& t : writers)
        t.join();
    // 4 writers with 3 tries make 12 issues of 10 from a stock of 30. Whatever the order of the
    // threads, 3 succeed, 9 are refused and the balance ends at 0.
    EXPECT_EQ(3, issued.load());
    EXPECT_EQ(kWriters * kTries - 3, refused.load());
    EXPECT_EQ(0,
              source().sqlInteger("select balance from ds_stockcard order by ds_stockcard_id desc limit 1"));
    EXPECT_TRUE(LedgerVerifier(source(), CardBook::mainStock()).negativeLots().empty());
    EXPECT_TRUE(LedgerVerifier(source(), CardBook::mainStock()).verify().empty());
}
