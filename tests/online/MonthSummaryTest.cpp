/*
 * Checks the month summary of a unit's online sub-stock by computing it in two ways and comparing
 * them line by line. The step-by-step reference and the set-based calculation read the same
 * generated month, the latter both directly and through a server process. A small hand-made month
 * pins down the figures for single lots. The remaining tests save through the editor or the admin
 * command, read the stored lines back, and cover rebuilding one item, two workstations on one
 * month, locked months and a failing save.
 */
#include "AdminProcess.h"
#include "DwServerProcess.h"
#include "GeneratedMonth.h"
#include "LocalDatabase.h"
#include "core/db/DatabaseError.h"
#include "core/util/UserError.h"
#include "online/DwSource.h"
#include "online/DwSummaryCheckPointEditor.h"
#include "online/MonthSummaryReference.h"
#include "online/MonthSummaryWriter.h"
#include "online/SummaryReads.h"

#include <gtest/gtest.h>

#include <map>

using namespace orvane;

namespace {

// The SQL in the tests spells this department as a literal 7, so a change of the generator's unit
// has to be carried into those strings too.
constexpr qint64 kUnit = test::GeneratedMonth::kUnit;

// The first line where two results differ, described; empty when equal.
std::string firstDifference(const std::vector<SummaryLine>& a, const std::vector<SummaryLine>& b)
{
    // Comes first because the loop indexes both vectors with the same i. Lines are paired by
    // position, so two results with the same lots in a different order count as different.
    if (a.size() != b.size())
        return "line counts " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        for (const SummaryColumn& c : summaryColumns())
            if (c.get(a[i]) != c.get(b[i]))
                return "lot " + std::to_string(a[i].lotId) + " column " + c.name + ": " +
                       c.get(a[i]).toString().toStdString() + " and " + c.get(b[i]).toString().toStdString();
    // The callers compare with an empty string, so a failing test prints the lot, the column and
    // both values.
    return {};
}

// Gives access by lot and iterates in ascending lot id. Should a lot occur twice, the later line
// replaces the earlier one.
std::map<qint64, SummaryLine> byLot(const std::vector<SummaryLine>& lines)
{
    std::map<qint64, SummaryLine> result;
    for (const SummaryLine& l : lines)
        result[l.lotId] = l;
    return result;
}

// `dw` plays the data-centre database, `local` the unit's own with the HIS's
// opitemrece.
class MonthSummaryTest : public ::testing::Test {
protected:
    // An empty icode asks for the whole month, a given one for that item alone. The year is
    // Buddhist: 2567 is 2024, so the month has 29 days and its summary code ends in 0229.
    static MonthSummaryRequest february(const QString& icode = {}, bool beginStock = false)
    {
        MonthSummaryRequest r;
        r.departmentId = kUnit;
        r.year = 2567;
        r.month = 2;
        r.icode = icode;
        r.beginStock = beginStock;
        return r;
    }

    // start has to come before recalculate, and the lines are read last. The source varies between
    // direct access and the server, while the dispensing is read from the local database in both
    // cases.
    std::vector<SummaryLine> setBased(DataSource& source, const MonthSummaryRequest& request)
    {
        MonthSummary summary(source, local.source(), request, quiet);
        summary.start();
        summary.recalculate();
        return summary.lines();
    }

    // The editor holds the month from open until it is destroyed, so each call lets go of the
    // month on return, also when it leaves by an exception.
    void saveWith(DataSource& source, const MonthSummaryRequest& request, bool admin = false)
    {
        DwSummaryCheckPointEditor editor(source, local.source(), quiet, admin);
        editor.open(request);
        editor.recalculateAndSave(QStringLiteral("pharm"));
    }

    test::LocalDatabase dw;
    test::LocalDatabase local{true};
    SummaryProgress quiet;
};

}  // namespace

// Agreement alone would prove little on thin data, so the counts below first make sure that the
// generated month contains the awkward cases.
TEST_F(MonthSummaryTest, setBasedAndStepByStepGiveIdenticalLinesOverAGeneratedMonth)
{
    test::GeneratedMonth{}.write(dw.database(), local.database());
    test::DwServerProcess server(dw.database());
    DwSource remote(server.endpoint());

    // The reference result, computed once with direct access to both databases and then compared
    // with both ways of reading.
    const std::vector<SummaryLine> whole =
        computeMonthSummaryStepByStep(dw.source(), local.source(), february());
    ASSERT_GT(whole.size(), 500u);
    // The month holds what the identity is about.
    int negativeIncome = 0, zeroIncome = 0, uncovered = 0, issued = 0;
    // Each comparison adds 0 or 1. An absent income differs from an income of 0, so zeroIncome
    // counts lots that were brought forward with nothing left.
    for (const SummaryLine& l : whole) {
        negativeIncome += l.income.value_or(0) < 0;
        zeroIncome += l.income == 0;
        uncovered += l.hosxpOver.value_or(0) > 0;
        issued += l.qtyOut.value_or(0) > 0;
        // The generator puts spaces around many lot numbers; the summary must give them without.
        EXPECT_EQ(l.lotNo, l.lotNo.trimmed());
    }
    EXPECT_GT(negativeIncome, 10);
    EXPECT_GT(zeroIncome, 10);
    EXPECT_GT(uncovered, 10);
    EXPECT_GT(issued, 50);
    EXPECT_EQ("", firstDifference(whole, setBased(dw.source(), february())));
    EXPECT_EQ("", firstDifference(whole, setBased(remote, february())));

    const auto begin = computeMonthSummaryStepByStep(dw.source(), local.source(), february({}, true));
    EXPECT_EQ("", firstDifference(begin, setBased(remote, february({}, true))));

    // One item, over the saved month.
    saveWith(remote, february());
    // G00005 is dispensed under its paired HIS code, as 5 is a multiple of 5. G00011 has the extra
    // issue from an old lot, made for multiples of 11. G00123 is neither. The month is saved
    // first, so the calculation for one item meets existing lines.
    for (const char* icode : {"G00005", "G00011", "G00123"})
        EXPECT_EQ("",
                  firstDifference(computeMonthSummaryStepByStep(dw.source(), local.source(), february(icode)),
                                  setBased(remote, february(icode))))
            << icode;
}

// Lots of one item, oldest receipt line first: 1 brought forward 5, 2
// brought forward -3, 3 received 10; 4 only issued (removed), 5 brought
// forward 0 (kept). Dispensed 20 under the paired HIS code "H1". January's
// summary carries a code of another form: it is found by its period.
TEST_F(MonthSummaryTest, dispensingIsDeductedFirstInFirstOutAndWhatNoLotCoversGoesToTheLast)
{
    dw.database().runSql(
        "insert into ds_subproduct (icode,department_id,name,pcu_icode) values ('A1',7,'Item A','H1'),"
        "('B1',7,'Item B',NULL);"
        "insert into ds_substock_summary (substock_summary_code,department_id,peroid_year,peroid_month) "
        "values "
        "('25670100',7,'2567','01');"
        "insert into ds_substock_summary_detail "
        "(substock_summary_code,department_id,icode,ds_substockin_detail_id,"
        "lot_no,balance,unit_balance_price_avg) values ('25670100',7,'A1',1,'L1',5,2.0),"
        "('25670100',7,'A1',2,'L2',-3,2.0),('25670100',7,'A1',5,'L5',0,2.0),('25670100',7,'B1',6,'B6',7,1.0);"
        "insert into ds_substockin (ds_substockin_id,ds_substockin_date,department_id) values "
        "(1,'2024-02-29 23:00',7),(2,'2024-03-01 00:00',7);"
        "insert into ds_substockin_detail (ds_substockin_detail_id,ds_substockin_id,icode,qty_in,qty_free,"
        "in_price,lot_no) values (1,9,'A1',0,0,2,' L1 '),(3,1,'A1',10,2,4.0,' L3  '),(4,9,'A1',0,0,1,'L4'),"
        "(7,2,'A1',50,0,1,'L7');"
        "insert into ds_substockout (ds_substockout_id,ds_substockout_date,stock_department_id) values "
        "(1,'2024-02-10',7);"
        "insert into ds_substockout_detail (ds_substockout_detail_id,ds_substockout_id,icode,"
        "ds_substockin_detail_id,qty_out) values (1,1,'A1',4,2),(2,1,'A1',3,1);");
    // For item A1 the rows 1 and 2 count, 12 + 8 = 20. Row 3 carries the item's own code although
    // a paired one exists, and row 4 is dated March. B1 has no paired code and is found under its
    // own.
    local.database().runSql(
        "insert into opitemrece (hos_guid,icode,qty,rxdate) values ('1','H1',12,'2024-02-01'),"
        "('2','H1',8,'2024-02-29'),('3','A1',100,'2024-02-15'),('4','H1',100,'2024-03-01'),"
        "('5','B1',4,'2024-02-03');");

    const auto lines = byLot(setBased(dw.source(), february()));
    // Lot 4, which was only issued from, and lot 7, received in March, must be missing. The lambda
    // collects the map's keys, which are already in ascending order.
    ASSERT_EQ((std::vector<qint64>{1, 2, 3, 5, 6}), [&] {
        std::vector<qint64> ids;
        for (const auto& [id, l] : lines)
            ids.push_back(id);
        return ids;
    }());
    struct Expected {
        qint64 lot;
        int hosxpOut, hosxpOver, balance;
    };
    // For A1 the 20 go down the lots: lot 1 gives 5 and leaves 15, lot 2 is negative and gives
    // none, lot 3 gives its 10 received and leaves 5, and lot 5 as the last takes these 5 although
    // it is empty. Lot 3 ends at 10 - 1 - 10 = -1, because the issue of 1 does not reduce what
    // dispensing may take.
    for (const Expected& e : {Expected{1, 5, 15, 0}, Expected{2, 0, 15, -3}, Expected{3, 10, 5, -1},
                              Expected{5, 5, 5, -5}, Expected{6, 4, 0, 3}}) {
        // Adds the lot to the message of a failed check, which otherwise would not tell the rounds
        // of the loop apart.
        SCOPED_TRACE(e.lot);
        EXPECT_EQ(e.hosxpOut, lines.at(e.lot).hosxpOut);
        EXPECT_EQ(e.hosxpOver, lines.at(e.lot).hosxpOver);
        EXPECT_EQ(e.balance, lines.at(e.lot).balance);
    }
    EXPECT_EQ("L3", lines.at(3).lotNo);
    EXPECT_EQ(10, lines.at(3).qtyIn);  // free goods not counted
    EXPECT_EQ(1, lines.at(3).qtyOut);
    // 10 received at 4.0 make 40, and the balance of -1 at the same price makes -4. A negative
    // balance keeps its negative value.
    EXPECT_DOUBLE_EQ(40.0, *lines.at(3).inPrice);
    EXPECT_DOUBLE_EQ(-4.0, *lines.at(3).balancePrice);
    EXPECT_DOUBLE_EQ(3.0, *lines.at(6).balancePrice);

    // Starting balance: brought forward plus received, nothing issued or dispensed.
    const auto begin = byLot(setBased(dw.source(), february({}, true)));
    EXPECT_EQ(10, begin.at(3).balance);
    // These fields stay empty instead of becoming 0, so a figure that was left out can be told
    // from one that came to nothing.
    EXPECT_EQ(std::nullopt, begin.at(3).qtyOut);
    EXPECT_EQ(std::nullopt, begin.at(3).hosxpOut);
    EXPECT_EQ(std::nullopt, begin.at(3).hosxpPrice);
}

TEST_F(MonthSummaryTest, oneItemRebuildsThatItemAndKeepsTheOthersLines)
{
    test::GeneratedMonth{.items = 30}.write(dw.database(), local.database());
    saveWith(dw.source(), february());
    // Taken before the new receipts are inserted, as the state the other items must keep.
    const auto before = byLot(summaryread::savedLines(dw.source(), "25670229", kUnit));
    // Both items get a new lot in receipt 7, dated 12 February. Recomputing G00003 alone must
    // bring in 9001 and leave 9002 out; the ids lie far above those generated for 30 items.
    dw.database().runSql(
        "insert into ds_substockin_detail (ds_substockin_detail_id,ds_substockin_id,icode,"
        "qty_in,in_price,lot_no) values (9001,7,'G00003',40,1,'N1'),(9002,7,'G00004',40,1,'N2')");
    saveWith(dw.source(), february("G00003"));
    const auto after = byLot(summaryread::savedLines(dw.source(), "25670229", kUnit));
    EXPECT_EQ(40, after.at(9001).qtyIn);
    EXPECT_FALSE(after.contains(9002));
    // One line more than before, so no lot was lost or written twice.
    EXPECT_EQ(before.size() + 1, after.size());
    for (const auto& [lot, line] : before) {
        // The item's own older lines are not compared, since a further lot can change how the
        // dispensing is spread over them.
        if (line.icode != QLatin1String("G00003")) {
            EXPECT_EQ(line, after.at(lot)) << lot;
        }
    }
}

TEST_F(MonthSummaryTest, savingThroughTheServerReplacesTheSummaryOrLeavesItWhole)
{
    test::GeneratedMonth{.items = 40}.write(dw.database(), local.database());
    test::DwServerProcess server(dw.database());
    DwSource first(server.endpoint());
    saveWith(first, february());
    // Kept to the end of the test, where the lines left by the failed save are compared with it.
    const auto saved = summaryread::savedLines(first, "25670229", kUnit);
    EXPECT_EQ("",
              firstDifference(computeMonthSummaryStepByStep(dw.source(), local.source(), february()), saved));
    EXPECT_EQ("N", monthsummary::lockFlag(first, "25670229", kUnit));
    EXPECT_EQ(1, dw.source().sqlInteger("select count(*) from ds_substock_summary_computed "
                                        "where substock_summary_code='25670229' and department_id=7"));
    // The stored date is in the Gregorian calendar, although the code and the period use the
    // Buddhist year 2567.
    EXPECT_EQ(2024, dw.source()
                        .sqlData("select date_summary from ds_substock_summary "
                                 "where substock_summary_code='25670229'")
                        .toDate()
                        .year());

    // A second workstation on the same month is told, never interleaves.
    DwSource second(server.endpoint());
    {
        // The inner block ends the life of this editor, and with it the hold on the month.
        DwSummaryCheckPointEditor holding(first, local.source(), quiet, false);
        holding.open(february());
        // With a waiting time of zero the second editor gives up at once, and the test does not
        // have to sit out a delay.
        DwSummaryCheckPointEditor waiting(second, local.source(), quiet, false, std::chrono::seconds(0));
        try {
            waiting.open(february());
            ADD_FAILURE() << "the second workstation was let in";
        } catch (const UserError& e) {
            EXPECT_EQ(DwSummaryCheckPointEditor::kBusy, e.message());
        }
    }
    // The same request now succeeds because the first editor is gone. This one is a temporary and
    // gives the month up again at the end of the statement.
    DwSummaryCheckPointEditor(second, local.source(), quiet, false, std::chrono::seconds(0)).open(february());

    // A code that names another month is refused.
    DwSummaryCheckPointEditor editor(second, local.source(), quiet, false);
    // The code names October, while the request is for February.
    EXPECT_THROW(editor.open(february(), "25671031"), UserError);

    // A locked month: refused without "ADMIN", recomputed (and unlocked) with it.
    dw.database().runSql("update ds_substock_summary set `lock`='Y' where substock_summary_code='25670229'");
    try {
        saveWith(second, february());
        ADD_FAILURE() << "a locked month was recomputed without ADMIN";
    } catch (const UserError& e) {
        EXPECT_EQ(monthsummary::kLocked, e.message());
    }
    // The data has not changed since the first save, so this run stores the same lines again and
    // the comparison with the earlier copy remains valid.
    saveWith(second, february(), true);
    EXPECT_EQ("N", monthsummary::lockFlag(first, "25670229", kUnit));

    // A save that fails part-way leaves the previous summary as it was.
    dw.database().runSql(
        "insert into ds_substockin_detail (ds_substockin_detail_id,ds_substockin_id,icode,"
        "qty_in,in_price,lot_no) values (9001,7,'G00003',40,1,'N1');"
        "drop table ds_substock_summary_computed");
    // The added receipt would change the result, so new lines left behind by the failed save would
    // show up in the comparison. Dropping the table comes last because no later save could
    // succeed.
    EXPECT_THROW(saveWith(second, february()), DatabaseError);
    EXPECT_EQ("", firstDifference(saved, summaryread::savedLines(first, "25670229", kUnit)));
    EXPECT_EQ("N", monthsummary::lockFlag(first, "25670229", kUnit));
}

// A scheduled month end at the unit: orvane-admin computes and saves what the
// window saves.
TEST_F(MonthSummaryTest, adminCommandSavesTheMonthAsTheWindowDoes)
{
    test::GeneratedMonth{.items = 60}.write(dw.database(), local.database());
    test::DwServerProcess server(dw.database());
    // The command gets the unit's database from these parameters, the data centre's address and
    // user as options, and the password through its environment.
    test::AdminProcess admin(local.params());
    admin.environment().insert(QStringLiteral("ORVANE_DW_PASSWORD"), QString::fromUtf8(server.kPassword));
    const QStringList target{"--dw-host", "127.0.0.1",
                             "--dw-port", QString::number(server.port()),
                             "--dw-user", test::DwServerProcess::kUser};

    const auto done =
        admin.run(QStringList{"summary", "online", "--department", "7", "--month", "2567-02"} + target);
    ASSERT_EQ(0, done.exitCode) << done.err.toStdString();
    const auto saved = summaryread::savedLines(dw.source(), "25670229", kUnit);
    // Compares the beginning alone, because the time taken follows and differs from run to run.
    EXPECT_TRUE(done.out.startsWith(
        QStringLiteral("summary 25670229 department 7: %1 line(s) in ").arg(saved.size())))
        << done.out.toStdString();
    EXPECT_EQ("",
              firstDifference(computeMonthSummaryStepByStep(dw.source(), local.source(), february()), saved));

    // Month 13 does not exist. The exit code must be exactly 2 here, whereas for the locked month
    // below any code but 0 will do.
    EXPECT_EQ(2,
              admin.run(QStringList{"summary", "online", "--department", "7", "--month", "2567-13"} + target)
                  .exitCode);
    // The lock covers the whole month, so a run for one item is refused too, with the same message
    // that the editor gives.
    dw.database().runSql("update ds_substock_summary set `lock`='Y' where substock_summary_code='25670229'");
    const auto locked = admin.run(
        QStringList{"summary", "online", "--department", "7", "--month", "2567-02", "--item", "G00003"} +
        target);
    EXPECT_NE(0, locked.exitCode);
    EXPECT_TRUE(locked.err.contains(monthsummary::kLocked)) << locked.err.toStdString();
}
