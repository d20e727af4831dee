/*
 * Runs receipts into the main store against a test database, from entry to the ledger lines they
 * leave. A StockInEditor is opened, given a store and lines, and saved; the tests then read the
 * header, detail and card tables back with SQL. A save that cannot go through shows up in two
 * ways: false with a message in the scripted ui when input is missing, or an exception when the
 * database or another workstation's save stands in the way. The last two tests cover goods coming
 * back from a sub-stock and the deletion of receipt lines.
 */
#include "MainStoreFixture.h"
#include "core/db/DatabaseError.h"
#include "core/util/UserError.h"
#include "stock/MainStoreDeletion.h"
#include "stock/ReturnList.h"

using namespace orvane;

namespace {

class StockInEditorTest : public test::MainStoreFixture {};

TEST_F(StockInEditorTest, receiptWithVatAndFreeGoodsCostsTheFreeGoodsInAndStartsTheLot)
{
    StockInEditor editor(source(), session, ui);
    editor.open(0, StockInEditor::kNormal, kNow);
    editor.setHeader(u"warehouse_id", kStore);
    editor.setVat(7);
    fillLine(editor, {kPara, 100, 20, "A1", QDate(2027, 1, 31), 1200});
    // VAT is worked out on the line total: 1200 * 7% = 84. The unit cost then spreads total and
    // VAT over paid and free units alike: (1200 + 84) / (100 + 20) = 10.70.
    EXPECT_DOUBLE_EQ(84, editor.lines().value(u"vat_price").toDouble());
    EXPECT_NEAR(10.70, editor.lines().value(u"in_price").toDouble(), 1e-9);
    EXPECT_EQ(QStringLiteral("กล่อง"), editor.lines().value(u"main_unit_name").toString());

    editor.setVat(0);  // every line follows the rate
    EXPECT_DOUBLE_EQ(0, editor.lines().value(u"vat_price").toDouble());
    EXPECT_DOUBLE_EQ(10, editor.lines().value(u"in_price").toDouble());
    // The rate must be back at 7 before the save, because the stored in_price is checked below as
    // 10.70 and not 10.
    editor.setVat(7);

    // 3 boxes of 100 on a second line.
    fillLine(editor, {kPara, 0, 0, "B2", QDate(2027, 6, 30), 330});
    editor.lines().edit();
    editor.lines().setValue(u"main_qty_in", 3);
    editor.lines().post();
    // The first argument is the zero-based line, so 1 is the B2 line. The call names the edited
    // field, and the unit quantity follows from it: 3 boxes * 100 = 300.
    editor.lineEdited(1, u"main_qty_in");
    EXPECT_EQ(300, editor.lines().value(u"qty_in").toInt());

    ASSERT_TRUE(editor.save()) << ui.messages.join(u'|').toStdString();
    const RecordSet card = source().getDataSet(
        "select income, qty_in, qty_free, balance, income_bylot, balance_bylot, staff, inv_type"
        " from ds_stockcard order by ds_stockcard_id");
    ASSERT_EQ(2, card.rowCount());
    // Values follow the column order of the select. The item balance runs on from line to line (0
    // + 120 = 120, then 120 + 300 = 420), while the by-lot columns start at 0 for each new lot.
    // The free 20 are already inside qty_in 120.
    const std::vector<int> first{0, 120, 20, 120, 0, 120};
    const std::vector<int> second{120, 300, 0, 420, 0, 300};
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(first[std::size_t(f)], card.valueAt(0, f).toInt()) << "field " << f;
        EXPECT_EQ(second[std::size_t(f)], card.valueAt(1, f).toInt()) << "field " << f;
    }
    EXPECT_EQ(QStringLiteral("pharm"), card.valueAt(0, 6).toString());
    const RecordSet header = source().getDataSet("select in_type, vat, ds_vender_id from ds_stockin");
    EXPECT_EQ(StockInEditor::kNormal, header.asString(0));
    EXPECT_NEAR(
        10.70, source().sqlData("select in_price from ds_stockin_detail where lot_no='A1'").toDouble(), 1e-9);
}

TEST_F(StockInEditorTest, missingExpiryLotOrStoreStopsTheSaveWithItsMessage)
{
    struct Case {
        QString lotNo;
        QDate expiry;
        qint64 store;
        QString message;
    };
    // Each case leaves out one thing, so the message can come from that check alone. A lot number
    // of blanks counts as missing.
    const Case cases[] = {
        {"A1", QDate(), kStore, StockInEditor::kNoExpiry},
        {"  ", QDate(2027, 1, 1), kStore, StockInEditor::kNoLot},
        {"A1", QDate(2027, 1, 1), 0, StockInEditor::kNoStore},
    };
    for (const Case& c : cases) {
        StockInEditor editor(source(), session, ui);
        editor.open(0, StockInEditor::kNormal, kNow);
        editor.setHeader(u"warehouse_id", c.store);
        fillLine(editor, {kPara, 10, 0, c.lotNo, c.expiry, 10});
        // The field is overwritten with an empty QVariant, so the case does not depend on how
        // fillLine stores a null date.
        if (c.expiry.isNull()) {
            editor.lines().edit();
            editor.lines().setValue(u"expire_date", QVariant());
            editor.lines().post();
        }
        EXPECT_FALSE(editor.save());
        EXPECT_EQ(c.message, ui.messages.last());
    }
    // The counts come after all three cases: a refused save must not leave even a header behind.
    EXPECT_EQ(0, count("ds_stockin"));
    EXPECT_EQ(0, count("ds_stockcard"));
}

TEST_F(StockInEditorTest, aSaveThatFailsAtItsLastStatementLeavesNothing)
{
    StockInEditor editor(source(), session, ui);
    editor.open(0, StockInEditor::kNormal, kNow);
    editor.setHeader(u"warehouse_id", kStore);
    fillLine(editor, {kPara, 10, 0, "A1", QDate(2027, 1, 1), 10});
    fillLine(editor, {kAmox, 10, 0, "X9", QDate(2027, 1, 1), 10});
    // Too long for ds_stockin_detail only: the card lines and the header are
    // written before the lines fail.
    editor.lines().edit();
    editor.lines().setValue(u"main_unit_name", QString(80, u'x'));
    editor.lines().post();
    EXPECT_THROW(editor.save(), DatabaseError);
    // Header and card lines had already been written when the detail insert failed, so zero rows
    // here means the whole save was rolled back as one transaction.
    EXPECT_EQ(0, count("ds_stockin"));
    EXPECT_EQ(0, count("ds_stockin_detail"));
    EXPECT_EQ(0, count("ds_stockcard"));
    EXPECT_EQ(2, editor.lines().rowCount());  // the editor keeps the user's lines
}

TEST_F(StockInEditorTest, addingLinesKeepsTheReceiptAndWritesOnlyTheNewLines)
{
    const qint64 id = receive(kStore, {{kPara, 10, 0, "A1"}});
    StockInEditor editor(source(), session, ui);
    // The type passed to open matters for a new receipt only. Here kReturn is given on purpose for
    // a receipt saved under another type, and isReturn must stay false.
    editor.open(id, StockInEditor::kReturn, kNow);
    EXPECT_FALSE(editor.isNew());
    EXPECT_FALSE(editor.isReturn());  // it keeps its own type
    // Lines already saved are not loaded into the editor; lines() holds just what this session
    // adds, which keeps the save from writing the old line again.
    EXPECT_EQ(0, editor.lines().rowCount());
    fillLine(editor, {kAmox, 5, 0, "X9"});
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(id, editor.receiptId());
    EXPECT_EQ(1, count("ds_stockin"));
    EXPECT_EQ(2, source().sqlInteger("select count(*) from ds_stockin_detail where ds_stockin_id=?", {id}));
    EXPECT_EQ(2, count("ds_stockcard"));
}

TEST_F(StockInEditorTest, aReturnedIssueLineIsTakenOnceAndReceivedOnce)
{
    // The receipt has to exist first: the issue line inserted below refers to this lot by its
    // detail id.
    const qint64 lot = [&] {
        receive(kStore, {{kPara, 10, 0, "A1", QDate(2027, 1, 31), 50}});
        return lotId("A1");
    }();
    db.database().runSql(
        QStringLiteral(
            "insert into ds_substockout (ds_substockout_id,stock_department_id,ds_substockout_date) values "
            "(70,12,'2026-03-01');"
            "insert into ds_substockout_detail (ds_substockout_detail_id,ds_substockout_id,icode,"
            "ds_stockin_detail_id,lot_no,qty_out) values (71,70,'1000001',%1,'A1',4);")
            .arg(lot)
            .toStdString());
    ReturnList returns(source());
    EXPECT_EQ(QStringList{QStringLiteral("ห้องจ่ายยาผู้ป่วยนอก")}, returns.departmentNames());
    RecordSet& rows = returns.show(QStringLiteral("ห้องจ่ายยาผู้ป่วยนอก"), false);
    ASSERT_EQ(1, rows.rowCount());

    StockInEditor first(source(), session, ui);
    first.open(0, StockInEditor::kReturn, kNow);
    first.setHeader(u"warehouse_id", kStore);
    EXPECT_TRUE(first.addReturnLine(rows));
    EXPECT_FALSE(first.addReturnLine(rows));  // the same line twice adds it once
    EXPECT_EQ(1, first.lines().rowCount());
    // The return is valued at the cost of its lot: 50 / 10 = 5 a unit, and 4 units come back, so
    // 20.
    EXPECT_DOUBLE_EQ(20, first.lines().value(u"sum_price").toDouble());

    // A second workstation took the same line before the first saved.
    StockInEditor second(source(), session, ui);
    second.open(0, StockInEditor::kReturn, kNow);
    second.setHeader(u"warehouse_id", kStore);
    // Adding succeeds because the duplicate check above looks at the editor's own lines. Whether
    // another receipt has taken the line is settled at save time, which is why the second save
    // throws.
    ASSERT_TRUE(second.addReturnLine(rows));
    ASSERT_TRUE(first.save());
    EXPECT_THROW(second.save(), UserError);
    EXPECT_EQ(
        1, source().sqlInteger("select count(*) from ds_stockin_detail where ds_substockout_detail_id=71"));
    EXPECT_EQ(
        StockInEditor::kReturn,
        source().sqlString("select in_type from ds_stockin where ds_stockin_id=?", {first.receiptId()}));
    // Once received, the line is no longer offered, even with no department given.
    EXPECT_TRUE(returns.show({}, true).isEmpty());
}

TEST_F(StockInEditorTest, aReceiptLineGoesOnlyWhileNothingFollowedIt)
{
    receive(kStore, {{kPara, 10, 0, "A1"}});
    receive(kStore, {{kPara, 5, 0, "B2"}});
    MainStoreDeletion deletion(source(), ui);
    // Both receipts are for the same item, so the card line of B2 starts from the balance A1 left.
    // Removing A1 would break that chain; only the latest movement can go.
    EXPECT_FALSE(deletion.deleteReceiptLine(lotId("A1")));  // B2's line builds on it
    EXPECT_EQ(MainStoreDeletion::kItemMoved, ui.messages.last());

    // The answers are used up one per attempt: the first is refused and deletes nothing, the
    // second lets the same line go.
    ui.inputAnswers = {QStringLiteral("no"), QStringLiteral("ok")};
    EXPECT_FALSE(deletion.deleteReceiptLine(lotId("B2")));
    EXPECT_EQ(QStringLiteral("invalid passcode"), ui.messages.last());
    EXPECT_TRUE(deletion.deleteReceiptLine(lotId("B2")));
    EXPECT_EQ(MainStoreDeletion::kDeleted, ui.messages.last());
    EXPECT_EQ(1, count("ds_stockin_detail"));
    // The card line goes together with its receipt line, leaving one of each for A1.
    EXPECT_EQ(1, count("ds_stockcard"));
}

}  // namespace
