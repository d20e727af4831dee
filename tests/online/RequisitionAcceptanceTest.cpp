/*
 * Checks how a department's requisition is accepted and issued from the hospital store's lots, by
 * direct call, through the window class and through the admin program. The fixture writes
 * receipts, posts them to the stock card and adds requisition 7, so that documents and card start
 * out in agreement. Accepting with issue picks lots, writes a stock-out document, posts the card
 * and reports what fell short. The race tests then let several stations accept at once and check
 * the totals after all threads have ended.
 */
#include "AdminProcess.h"
#include "DwServerProcess.h"
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "core/util/UserError.h"
#include "online/DwHospitalRequisition.h"
#include "online/DwSource.h"
#include "online/RequisitionAcceptance.h"
#include "stock/LedgerVerifier.h"
#include "stock/StockCardPosting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

using namespace orvane;

namespace {

const QDateTime kReceived(QDate(2024, 2, 1), QTime(9, 0));
// Passed in rather than taken from the clock, so that the stored acceptance date can be compared.
// It lies before the expiry dates of all the lots below.
const QDateTime kAccepted(QDate(2024, 3, 6), QTime(10, 0));

class RequisitionAcceptanceTest : public ::testing::Test {
protected:
    RequisitionAcceptanceTest()
    {
        // Store 1 received three lots of 1000001 (the latest expiry first)
        // and one of 1000002 that is used up; store 2 holds 1000001 too.
        db.database().runSql(
            "insert into stock_warehouse values (1,'คลังยา รพ.'),(2,'คลังเวชภัณฑ์');"
            "insert into ds_stockin (ds_stockin_id,ds_stockin_date,warehouse_id) values "
            "(1,'2024-02-01',1),(2,'2024-02-01',2);"
            "insert into ds_stockin_detail "
            "(ds_stockin_detail_id,ds_stockin_id,icode,qty_in,qty_free,in_price,"
            "expire_date,lot_no) values "
            "(11,1,'1000001',40,0,2.5,'2025-06-30','L-JUN'),"
            "(12,1,'1000001',50,0,2.0,'2024-12-31','L-DEC'),"
            "(13,1,'1000001',30,0,3.0,NULL,'L-NONE'),"
            "(14,1,'1000002',10,0,1.0,'2025-01-31','L-B'),"
            "(21,2,'1000001',500,0,1.0,'2024-04-30','L-OTHER');"
            "insert into ds_subrequisition "
            "(ds_subrequisition_id,ds_doc_no,warehouse_id,department_id,approve_yn) "
            "values (7,'2567-0001',1,12,'Y');"
            "insert into ds_subrequisition_detail "
            "(ds_subrequisition_detail_id,ds_subrequisition_id,icode,qty_in)"
            " values (70,7,'1000001',70),(71,7,'1000002',5),(72,7,'1000003',8);");
        // The inserts above write documents only, so the card is posted separately here. Store 1
        // then holds 40 + 50 + 30 = 120 of 1000001.
        StockCardPosting receipts(db.source(), CardBook::mainStock());
        for (auto [lot, store, icode, qty] : {std::tuple{11, 1, "1000001", 40},
                                              {12, 1, "1000001", 50},
                                              {13, 1, "1000001", 30},
                                              {14, 1, "1000002", 10},
                                              {21, 2, "1000001", 500}})
            receipts.add(movement(CardMovement::Kind::Receipt, store, icode, lot, lot, qty));
        // Uses up lot 14, so 1000002 has a lot with nothing left in it. No ds_stockout row is
        // written for this, and the tests can still expect that table to be empty.
        receipts.add(movement(CardMovement::Kind::Issue, 1, "1000002", 14, 900, 10));
        receipts.save();
    }

    static CardMovement movement(CardMovement::Kind kind, qint64 store, const char* icode, qint64 lot,
                                 qint64 line, int qty)
    {
        CardMovement m;
        m.kind = kind;
        m.store = store;
        m.icode = QString::fromLatin1(icode);
        m.lotId = lot;
        m.documentLineId = line;
        m.lotNo = QStringLiteral("L%1").arg(lot);
        m.qty = qty;
        m.when = kReceived;
        return m;
    }

    test::LocalDatabase db{true};
};

// With the issue flag false the requisition gets its mark, date and staff name, but no stock-out
// document. Requisition 8 does not exist in this fixture, and accepting it throws instead of doing
// nothing.
TEST_F(RequisitionAcceptanceTest, acceptingMarksTheRequisitionOnly)
{
    RequisitionAcceptance(db.source()).accept(7, QStringLiteral("store"), false, kAccepted);
    RecordSet r = db.source().getDataSet("select * from ds_subrequisition");
    EXPECT_EQ(QStringLiteral("Y"), r.value(u"accept_yn").toString());
    EXPECT_EQ(kAccepted.date(), r.value(u"accept_date").toDate());
    EXPECT_EQ(QStringLiteral("store"), r.value(u"accept_staff").toString());
    EXPECT_EQ(0, db.source().sqlInteger("select count(*) from ds_stockout"));
    EXPECT_THROW(RequisitionAcceptance(db.source()).accept(8, QStringLiteral("store"), false),
                 std::runtime_error);
}

// Of the 70 asked, lot 12 (December 2024) gives all its 50 and lot 11 (June 2025) the other 20,
// each at its own price. Lot 13 has no expiry date and is not reached. Lot 21 expires first of all
// but belongs to store 2, so it must not be touched.
TEST_F(RequisitionAcceptanceTest, issueTakesTheStoresLotsFirstExpiryFirstAtTheirCostAndPostsTheCard)
{
    const RequisitionAcceptance::Result result =
        RequisitionAcceptance(db.source()).accept(7, QStringLiteral("store"), true, kAccepted);
    EXPECT_EQ(QStringLiteral("2567-0001"), result.docNo);
    // 1000002 is used up and 1000003 was never received. 1000001 was met in full and is not
    // listed.
    EXPECT_EQ((QStringList{QStringLiteral("1000002: asked 5, issued 0"),
                           QStringLiteral("1000003: asked 8, issued 0")}),
              result.shortages);

    RecordSet header = db.source().getDataSet("select * from ds_stockout");
    ASSERT_EQ(1, header.rowCount());
    EXPECT_EQ(7, header.value(u"ds_subrequisition_id").toLongLong());
    EXPECT_EQ(12, header.value(u"stock_department_id").toLongLong());
    EXPECT_EQ(1, header.value(u"warehouse_id").toLongLong());
    EXPECT_EQ(result.stockoutId, header.value(u"ds_stockout_id").toLongLong());

    const RecordSet lines = db.source().getDataSet(
        "select ds_stockin_detail_id,qty_out,price,qty_free,has_stock from ds_stockout_detail"
        " order by ds_stockout_detail_id");
    // Items of which nothing could be issued get no line.
    ASSERT_EQ(2, lines.rowCount());
    EXPECT_EQ(12, lines.valueAt(0, 0).toLongLong());
    EXPECT_EQ(50, lines.valueAt(0, 1).toInt());
    EXPECT_DOUBLE_EQ(2.0, lines.valueAt(0, 2).toDouble());
    EXPECT_EQ(11, lines.valueAt(1, 0).toLongLong());
    EXPECT_EQ(20, lines.valueAt(1, 1).toInt());
    EXPECT_DOUBLE_EQ(2.5, lines.valueAt(1, 2).toDouble());
    EXPECT_EQ(0, lines.valueAt(1, 3).toInt());
    EXPECT_EQ(QStringLiteral("Y"), lines.valueAt(1, 4).toString());

    const RecordSet card = db.source().getDataSet(
        "select income,qty_out,balance,income_bylot,balance_bylot from ds_stockcard"
        " where inv_type='OUT' and ds_stockout_detail_id is not null and warehouse_id=1 and icode='1000001'"
        " order by ds_stockcard_id");
    // The card goes 120 - 50 = 70 with lot 12 down to 0, then 70 - 20 = 50 with lot 11 at 40 - 20
    // = 20.
    ASSERT_EQ(2, card.rowCount());
    EXPECT_EQ(120, card.valueAt(0, 0).toInt());
    EXPECT_EQ(70, card.valueAt(0, 2).toInt());
    EXPECT_EQ(0, card.valueAt(0, 4).toInt());
    EXPECT_EQ(50, card.valueAt(1, 2).toInt());
    EXPECT_EQ(20, card.valueAt(1, 4).toInt());
    // The verifier may report differences that it can explain; only the others fail the test.
    for (const auto& b : LedgerVerifier(db.source(), CardBook::mainStock()).verify())
        EXPECT_TRUE(b.explained()) << b.what.toStdString();
    EXPECT_EQ(QStringLiteral("Y"), db.source().sqlString("select accept_yn from ds_subrequisition"));

    // A requisition that has been issued is refused the second time with a UserError, the type the
    // race tests below count as a refusal.
    EXPECT_THROW(RequisitionAcceptance(db.source()).accept(7, QStringLiteral("store"), true), UserError);
}

// The hospital store's window proposes line by line what the admin command
// issues, and issues what its staff edited, checked under the locks.
TEST_F(RequisitionAcceptanceTest, hospitalWindowProposesWhatTheAdminCommandIssues)
{
    SessionState session;
    session.currentLoginName = QStringLiteral("store");
    test::ScriptedUi ui;
    DwHospitalRequisition desk(db.source(), session, ui);
    desk.showPending();
    ASSERT_EQ(desk.requisitions().rowCount(), 1);
    desk.choose(7);
    // A reference into the window object, filled by choose(). It has to be compared before the
    // window loads anything else.
    RecordSet& proposal = desk.proposal();
    EXPECT_EQ(desk.shortages(), (QStringList{QStringLiteral("1000002: asked 5, issued 0"),
                                             QStringLiteral("1000003: asked 8, issued 0")}));

    // A separate process on the same database, so what it issues is worked out apart from the
    // window's proposal.
    const test::AdminProcess admin(db.params());
    const auto run = admin.run({"hospital", "accept-requisition", "7", "--issue"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const RecordSet issued = db.source().getDataSet(
        "select icode,ds_stockin_detail_id,lot_no,qty_out,price from ds_stockout_detail"
        " order by ds_stockout_detail_id");
    // Both sides are compared row by row as text, so the order of the lots has to agree as well as
    // their contents.
    ASSERT_EQ(issued.rowCount(), proposal.rowCount());
    for (int r = 0; r < issued.rowCount(); ++r)
        for (const char* f : {"icode", "ds_stockin_detail_id", "lot_no", "qty_out", "price"})
            EXPECT_EQ(issued.valueAt(r, issued.requireField(QString::fromLatin1(f))).toString(),
                      proposal.valueAt(r, proposal.requireField(QString::fromLatin1(f))).toString())
                << r << f;
    // The other process has issued requisition 7 by now, and loading the list again must drop it.
    desk.showPending();
    EXPECT_TRUE(desk.requisitions().isEmpty());
}

TEST_F(RequisitionAcceptanceTest, hospitalWindowIssuesTheEditedProposalWithinTheLots)
{
    SessionState session;
    test::ScriptedUi ui;
    DwHospitalRequisition desk(db.source(), session, ui);
    EXPECT_EQ(desk.issue(), 0);  // none chosen
    desk.choose(7);
    RecordSet& proposal = desk.proposal();
    ASSERT_EQ(proposal.rowCount(), 2);  // lot 12 (Dec) 50, lot 11 (Jun) 20
    // Edits one row as the window's grid would: the row has to be current and in edit mode before
    // the value is set, and post() completes the change.
    const auto setQty = [&](int row, int qty) {
        proposal.moveTo(row);
        proposal.edit();
        proposal.setValue(u"qty_out", qty);
        proposal.post();
    };
    setQty(0, 30);
    setQty(1, 41);  // lot 11 holds 40
    desk.refreshShortages();
    // The issued column follows the edited proposal once refreshShortages() has run: 30 + 41 = 71,
    // even though that is more than the lot can give.
    EXPECT_EQ(desk.asked().valueAt(0, desk.asked().requireField(u"issued")).toInt(), 71);
    EXPECT_THROW(desk.issue(), UserError);
    // The refusal is for the whole document: the 30 from lot 12 were possible, but they are not
    // written either.
    EXPECT_EQ(db.source().sqlInteger("select count(*) from ds_stockout"), 0);
    setQty(0, 0);
    setQty(1, 0);
    EXPECT_THROW(desk.issue(), UserError);  // nothing left to issue

    // The refused attempts leave the requisition chosen and the proposal open to edits. Taking 40
    // empties lot 11 exactly, which is the most it allows.
    setQty(0, 30);
    setQty(1, 40);
    EXPECT_GT(desk.issue(), 0);
    const RecordSet issued = db.source().getDataSet(
        "select ds_stockin_detail_id,qty_out from ds_stockout_detail order by ds_stockout_detail_id");
    ASSERT_EQ(issued.rowCount(), 2);
    EXPECT_EQ(issued.valueAt(0, 0).toInt(), 12);
    EXPECT_EQ(issued.valueAt(0, 1).toInt(), 30);
    EXPECT_EQ(issued.valueAt(1, 0).toInt(), 11);
    EXPECT_EQ(issued.valueAt(1, 1).toInt(), 40);
    EXPECT_EQ(db.source().sqlString("select accept_yn from ds_subrequisition"), QStringLiteral("Y"));
}

// Store workstations accepting requisitions for the same items at once,
// each on its own connection (or its own data-centre session): what a lot
// holds and "not yet issued" are decided under the locks, so no lot goes
// below zero and no requisition is issued twice.
class RequisitionRaceTest : public RequisitionAcceptanceTest {
protected:
    using SourceFactory = std::function<std::unique_ptr<DataSource>()>;

    // Each station accepts one requisition and issues it; a refusal is a
    // UserError.
    void race(const SourceFactory& workstation)
    {
        // Hands over to the overload below. The source is made inside the station's thread, so no
        // two stations share a connection. The two overloads do not clash, because a std::function
        // parameter accepts only a lambda that can be called with its arguments: none for the
        // factory, one id for the other.
        race([&workstation](qint64 id) {
            std::unique_ptr<DataSource> source = workstation();
            RequisitionAcceptance(*source).accept(id, QStringLiteral("store"), true, kAccepted);
        });
    }

    // Runs six stations at once and checks the outcome in ways that hold for any order of arrival.
    // The callback must throw UserError for a refusal; any other exception counts as a test
    // failure.
    void race(const std::function<void(qint64)>& acceptAndIssue)
    {
        // Requisitions 8-11 ask store 1 for 60 of 1000001 each; store 1 holds 120.
        for (int id = 8; id <= 11; ++id)
            db.database().runSql(
                "insert into ds_subrequisition "
                "(ds_subrequisition_id,ds_doc_no,warehouse_id,department_id,approve_yn)"
                " values (" +
                std::to_string(id) + ",'2567-00" + std::to_string(id) +
                "',1,12,'Y');"
                "insert into ds_subrequisition_detail "
                "(ds_subrequisition_detail_id,ds_subrequisition_id,icode,qty_in)"
                " values (" +
                std::to_string(id * 10) + "," + std::to_string(id) + ",'1000001',60);");
        // Requisition 7 comes twice, to provoke a double issue. Counting it once, the demand is 70
        // + 4 * 60 = 310 against 120 in store, so the stations compete for the same lots.
        const std::vector<qint64> accepts{7, 7, 8, 9, 10, 11};
        std::atomic<int> issued{0};
        std::atomic<int> refused{0};
        std::vector<std::thread> stations;
        for (qint64 id : accepts) {
            // The id is copied because the loop variable changes; the rest is taken by reference,
            // which holds because the threads are joined before this function returns.
            stations.emplace_back([&, id] {
                try {
                    acceptAndIssue(id);
                    ++issued;
                } catch (const UserError&) {
                    ++refused;  // requisition 7 issued by the other station, or a busy lock
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "requisition " << id << ": " << e.what();
                }
            });
        }
        // The counters and tables below are final only when every station has ended.
        for (auto& t : stations)
            t.join();

        DataSource& check = db.source();
        EXPECT_EQ(1, check.sqlInteger("select count(*) from ds_stockout where ds_subrequisition_id=7"));
        // Running short is not a refusal: a station that finds little or nothing left still counts
        // as issued. So five of the six succeed, and the second attempt at requisition 7 is the
        // one refused.
        EXPECT_EQ(int(accepts.size()) - 1, issued.load());
        EXPECT_EQ(1, refused.load());
        // Exactly what the store held. More would mean a lot was overdrawn, less that stock was
        // left while requisitions went short.
        EXPECT_EQ(120, check.sqlInteger("select sum(d.qty_out) from ds_stockout_detail d join ds_stockout s"
                                        " on s.ds_stockout_id=d.ds_stockout_id"
                                        " where s.warehouse_id=1 and d.icode='1000001'"));
        // A correct total could still hide one lot below zero and another with stock left, so the
        // lots and the card lines are checked one by one.
        const LedgerVerifier verifier(check, CardBook::mainStock());
        for (const auto& lot : verifier.negativeLots())
            ADD_FAILURE() << "lot " << lot.lot.toStdString() << " of store " << lot.store << " below zero";
        for (const auto& b : verifier.verify())
            EXPECT_TRUE(b.explained()) << b.what.toStdString();
    }
};

TEST_F(RequisitionRaceTest, storeWorkstationsOnTheDatabaseNeverOverdrawNorIssueTwice)
{
    // Called once by each station, so each opens a database session of its own.
    race([this] {
        auto session = std::make_shared<MysqlSession>();
        session->open(db.params());
        // The source keeps its session alive.
        struct Owned : LocalSource {
            // The base class is initialised before the member, so *s is still valid when
            // LocalSource takes it and only then is s moved from.
            explicit Owned(std::shared_ptr<MysqlSession> s) : LocalSource(*s), session(std::move(s)) {}
            std::shared_ptr<MysqlSession> session;
        };
        return std::unique_ptr<DataSource>(std::make_unique<Owned>(session));
    });
}

TEST_F(RequisitionRaceTest, storeWorkstationsThroughTheDataCentreServerNeverOverdrawNorIssueTwice)
{
    // One server process takes all the stations, each with its own DwSource. It outlives them,
    // since race() joins its threads before it returns.
    test::DwServerProcess server(db.database());
    race([&server] { return std::unique_ptr<DataSource>(std::make_unique<DwSource>(server.endpoint())); });
}

}  // namespace

// The same race between orvane-admin processes, as store workstations run it.
TEST_F(RequisitionRaceTest, adminProcessesAcceptingAtOnceNeverOverdrawNorIssueTwice)
{
    const test::AdminProcess admin(db.params());
    // Gives back the exit code and the error text, which is all the callers below need to tell
    // success, refusal and failure apart.
    auto run = [&](const QStringList& args) {
        const test::AdminProcess::Result r = admin.run(args);
        return std::pair{r.exitCode, r.err};
    };

    // A requisition id must be a whole number: "2abc" is not requisition 2.
    const auto [refusedCode, refusedText] = run({"hospital", "accept-requisition", "7abc", "--issue"});
    EXPECT_NE(0, refusedCode);
    EXPECT_TRUE(refusedText.contains(QStringLiteral("whole number"))) << refusedText.toStdString();
    // The refused call must not have issued requisition 7 by reading just the leading digit. The
    // race below also needs the stock untouched.
    EXPECT_EQ(0, db.source().sqlInteger("select count(*) from ds_stockout"));

    // Turns the result of a process into the exceptions race() expects. A non-zero exit with the
    // message that the goods have already been issued becomes a UserError and counts as the
    // refusal; any other non-zero exit becomes a runtime_error and fails the test.
    race([&](qint64 id) {
        const auto [code, text] = run({"hospital", "accept-requisition", QString::number(id), "--issue"});
        if (code != 0) {
            if (text.contains(QStringLiteral("จ่ายสินค้าไปแล้ว")))
                throw UserError(text);
            throw std::runtime_error(text.toStdString());
        }
    });
}
