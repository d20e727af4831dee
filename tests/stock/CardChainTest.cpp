/*
 * Checks two calculations in memory: how the lines of a stock card chain their balances, and which
 * typed quantities are accepted. The chain tests start from a CardBalances, pass one document's
 * movements to chainCardLines and compare the figures of each line through expectLines. The call
 * also moves the CardBalances on, so afterwards it holds the closing balances. The CardBook passed
 * in decides how a lot is known and whether free goods count in it.
 */
#include "CardMovements.h"
#include "stock/CardChain.h"
#include "stock/QuantityRule.h"

#include <gtest/gtest.h>

using namespace orvane;
using test::cardIssue;
using test::cardReceipt;

namespace {

// The fields after the type are the item's balance before the line, the quantity in, the quantity
// out, the item's balance after it, then the lot's balance before and after.
struct Expected {
    const char* type;
    int income, qtyIn, qtyOut, balance, incomeByLot, balanceByLot;
};

void expectLines(const std::vector<CardLine>& lines, std::initializer_list<Expected> expected)
{
    // ASSERT leaves only this helper, which protects the indexing below. The calling test still
    // goes on.
    ASSERT_EQ(expected.size(), lines.size());
    int i = 0;
    for (const Expected& e : expected) {
        const CardLine& l = lines[std::size_t(i)];
        EXPECT_EQ(QString::fromLatin1(e.type), l.invType) << "line " << i;
        EXPECT_EQ((std::array{e.income, e.qtyIn, e.qtyOut, e.balance, e.incomeByLot, e.balanceByLot}),
                  (std::array{l.income, l.qtyIn, l.qtyOut, l.balance, l.incomeByLot, l.balanceByLot}))
            << "line " << i;
        ++i;
    }
}

// `target` is the lot balance that was counted, not a difference. The chain works out the quantity
// in or out from it.
CardAdjustment adjustment(qint64 store, qint64 lotId, const char* lotNo, int target)
{
    return CardAdjustment{store, lotId, QStringLiteral("1000001"), QString::fromLatin1(lotNo), target,
                          {},    {}};
}

}  // namespace

// The chaining of one document's lines, on balances read before it: no
// database needed.
TEST(CardChain, linesOfOneDocumentChainOnTheItemAndTheLotInDocumentOrder)
{
    const CardBook& main = CardBook::mainStock();
    CardBalances balances(main);
    balances.item(1, "1000001") = 10;
    // The main book knows a lot by its id written as text, so "11" is the lot of the movements
    // with lot id 11. Lot 12 gets no opening balance and starts from 0.
    balances.lot(1, "1000001", "11") = 10;
    balances.item(2, "1000001") = 100;  // another store does not count

    const auto lines = chainCardLines(
        main,
        {cardReceipt(1, "1000001", 12, 5, 2), cardIssue(1, "1000001", 11, 900, 4),
         cardIssue(1, "1000001", 12, 901, 3), adjustment(1, 11, "L1", 9), adjustment(1, 12, "L1", 0)},
        balances);
    // The receipt brings 5 + 2 free = 7, so the item goes 10, 17, and the issues take it to 13 and
    // 10. Counting lot 11 at 9 instead of 6 adds 3, and counting lot 12 at 0 instead of 4 takes 4
    // away, which leaves the item at 9.
    expectLines(lines, {{"IN", 10, 7, 0, 17, 0, 7},
                        {"OUT", 17, 0, 4, 13, 10, 6},
                        {"OUT", 13, 0, 3, 10, 7, 4},
                        {"ADJ", 10, 3, 0, 13, 6, 9},
                        {"ADJ", 13, 0, 4, 9, 4, 0}});
    EXPECT_EQ(2, lines[0].qtyFree.value());
    EXPECT_EQ(12, lines[0].lotId);  // a main-stock receipt line is its own lot
    EXPECT_EQ(9, balances.item(1, "1000001"));
    EXPECT_EQ(100, balances.item(2, "1000001"));
}

TEST(CardChain, theOnlineCardKnowsALotByItsKeyAndKeepsFreeGoodsOutOfTheLot)
{
    const CardBook& online = CardBook::onlineSubStock();
    CardBalances balances(online);
    const auto lines = chainCardLines(
        online, {cardReceipt(7, "1000001", 21, 10, 2, "A1"), cardIssue(7, "1000001", 0, 900, 4, " a1 ")},
        balances);
    // The item gets 10 + 2 = 12 but the lot only 10. The issue has lot id 0 and the number " a1 ",
    // and still takes its 4 from lot A1: 10 to 6.
    expectLines(lines, {{"IN", 0, 12, 0, 12, 0, 10}, {"OUT", 12, 0, 4, 8, 10, 6}});
    EXPECT_FALSE(lines[0].qtyFree.has_value());
}

TEST(QuantityRule, typedQuantitiesAreWholeNumbersInTheirRange)
{
    struct Case {
        QVariant value;
        QuantityRule rule;
        std::optional<int> accepted;
    };
    // A line quantity starts at 1, while free goods and a count may be 0. A fraction is refused,
    // not rounded, and 1e12 is refused because it does not fit an int.
    const Case cases[] = {
        {5, QuantityRule::LineQuantity, 5},
        {QStringLiteral(" 12 "), QuantityRule::LineQuantity, 12},
        {0, QuantityRule::LineQuantity, std::nullopt},
        {-50, QuantityRule::LineQuantity, std::nullopt},
        {2.5, QuantityRule::LineQuantity, std::nullopt},
        {QStringLiteral("3x"), QuantityRule::LineQuantity, std::nullopt},
        {QVariant(), QuantityRule::LineQuantity, std::nullopt},
        {0, QuantityRule::FreeQuantity, 0},
        {-1, QuantityRule::FreeQuantity, std::nullopt},
        {0, QuantityRule::CountedTarget, 0},
        {-1, QuantityRule::CountedTarget, std::nullopt},
        {1e12, QuantityRule::CountedTarget, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.accepted, acceptedQuantity(c.value, c.rule)) << c.value.toString().toStdString();
    EXPECT_EQ(QStringLiteral("รายการที่ 3: จำนวนต้องเป็นจำนวนเต็มมากกว่า 0"),
              quantityRefusal(3, QuantityRule::LineQuantity));
}
