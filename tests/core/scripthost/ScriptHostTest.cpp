/*
 * Runs small script programs through ScriptRunner against a real database and checks what the host
 * functions do there, in the scripted UI and in the trace. The database and its script_item and
 * script_other tables are made once and shared, so rows changed by one test stay changed for the
 * next. The runner and its UI are new for each test, so data sets, globals and added functions do
 * not cross from test to test, though they do pass between several runs within one.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "core/db/TraceSink.h"
#include "core/script/ScriptError.h"
#include "core/scripthost/ScriptRunner.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class ScriptHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = new test::LocalDatabase(true);
        db_->database().runSql(
            "create table script_item (id int not null primary key, name varchar(20), qty int);"
            "create table script_other (id int not null primary key, name varchar(20), qty int);"
            "insert into script_item values (1, 'a', 10), (2, 'b', 20);"
            "insert into script_other values (1, 'x', 0), (2, 'y', 0);");
    }
    static void TearDownTestSuite()
    {
        delete db_;
        db_ = nullptr;
    }

    // Reads a value back past the runner, so a check sees what is stored and not what the script's
    // data sets hold.
    QString sql(const QString& statement) { return db_->source().sqlString(statement); }

    static test::LocalDatabase* db_;
    test::ScriptedUi ui;
    // Built after ui, which it is given. Its state outlives a single run, which the tests on
    // globals and pending edits depend on.
    ScriptRunner runner{db_->source(), ui};
};

test::LocalDatabase* ScriptHostTest::db_ = nullptr;

struct Lines : TraceSink {
    QStringList lines;
    void addLine(const QString& line) override { lines << line; }
};

// Counts the busy cursor as the window kit does: nested trues need as many
// falses.
struct BusyUi : test::ScriptedUi {
    int depth = 0;
    void setBusy(bool busy) override { depth += busy ? 1 : -1; }
};

// Uses its own database and UI instead of the fixture, since the counting UI has to be the one the
// runner is built with. Two trues and one false must bring the depth to 0, although plain
// forwarding would leave it at 1.
TEST(ScriptHostCursor, oneFalseClearsTheBusyCursorAfterNestedTrues)
{
    test::LocalDatabase db;
    BusyUi ui;
    ScriptRunner runner(db.source(), ui);
    runner.run(QStringLiteral("begin setcursorbusy(true); setcursorbusy(true); setcursorbusy(false); end."));
    EXPECT_EQ(ui.depth, 0);
    // This program ends while still busy. The next one adds a true and two falses, and the depth
    // must again be 0: neither the cursor left over nor the surplus false may show in the count.
    runner.run(QStringLiteral("begin setcursorbusy(true); end."));
    runner.run(QStringLiteral("begin setcursorbusy(true); setcursorbusy(false); setcursorbusy(false); end."));
    EXPECT_EQ(ui.depth, 0);
}

TEST_F(ScriptHostTest, HostFunctionNamesIgnoreLetterCase)
{
    // The second message is 11 because the qty read is added as a number, 10 + 1, and not joined
    // as text. It relies on row 1 still holding 10, which a later test overwrites. After
    // datarequest the data set stands on its first row, hence the a.
    runner.run(
        QStringLiteral("begin ShowMessage(GETSQLDATA('select name from script_item where id = 2')); "
                       "ShowMessage(GetSqlData('select qty from script_item where id = 1') + 1); "
                       "datarequest('select * from script_item order by id'); "
                       "ShowMessage(FCDS.FieldByName('name').AsString); end."));
    EXPECT_EQ(ui.messages, (QStringList{"b", "11", "a"}));
}

TEST_F(ScriptHostTest, ApplyupdateFcdsWritesTheEditsOnceToTheRequestedTable)
{
    runner.run(
        QStringLiteral("begin datarequest('select * from script_item where id = 1'); "
                       "fcds.Edit; fcds.FieldByName('qty').AsInteger := 11; fcds.Post; "
                       "applyupdate_fcds; end."));
    EXPECT_EQ(sql("select qty from script_item where id = 1"), "11");

    // A value written behind the script's back makes a second write visible: if the posted edit
    // were still pending, the next applyupdate_fcds would put 11 back over 99. The change count of
    // 0 shows the log was emptied by the first one.
    db_->database().runSql("update script_item set qty = 99 where id = 1");
    runner.run(QStringLiteral("begin applyupdate_fcds; end."));
    EXPECT_EQ(sql("select qty from script_item where id = 1"), "99");
    EXPECT_EQ(runner.state().fcds().changeCount(), 0);
}

TEST_F(ScriptHostTest, ApplyupdateFcds2TargetsTheTableOfTheLastDatarequest)
{
    // The rows in fcds2 come from script_item, but the later datarequest names script_other, and
    // that name decides where the edit goes. Both tables have a row with id 2, so the update finds
    // its row in script_other and turns y into z.
    runner.run(
        QStringLiteral("begin fcds2.Data := HOSxP_GetDataSet('select * from script_item where id = 2'); "
                       "datarequest('select * from script_other'); "
                       "fcds2.Edit; fcds2.FieldByName('name').AsString := 'z'; fcds2.Post; "
                       "applyupdate_fcds2; end."));
    EXPECT_EQ(sql("select name from script_other where id = 2"), "z");
    EXPECT_EQ(sql("select name from script_item where id = 2"), "b");
}

TEST_F(ScriptHostTest, SetGlobalValueReplacesAndGlobalsOutliveTheProgram)
{
    // The second call changes the value from a number to text under the same key, and the row
    // count of 1 below shows that it replaced the entry and did not add one.
    runner.run(QStringLiteral("begin SetGlobalValue('k', 1); SetGlobalValue('k', 'two'); end."));
    // Asking for a missing key shows a message and still returns null, so the program goes on. The
    // message comes before null in the list because the condition is evaluated before its branch.
    runner.run(
        QStringLiteral("begin ShowMessage(GetGlobalValue('k')); "
                       "if VarIsNull(GetGlobalValue('missing')) then ShowMessage('null'); end."));
    EXPECT_EQ(ui.messages, (QStringList{"two", "Global Value not found or not set missing", "null"}));
    EXPECT_EQ(runner.state().recordSet("GlobalDataset")->rowCount(), 1);
}

TEST_F(ScriptHostTest, DatabaseErrorsStopTheProgramExceptThroughUpdateDelta)
{
    Lines trace;
    // The runner is handed the address of a local, which has to stay alive through the runs below.
    runner.setTraceSink(&trace);
    runner.run(
        QStringLiteral("begin datarequest('select * from script_item'); "
                       "fcds.Edit; fcds.FieldByName('qty').AsInteger := 12; fcds.Post; "
                       "update_delta(fcds.Delta, 'select * from no_such_table'); ShowMessage('on'); end."));
    // The message after the failed update_delta proves that the program went on; the failure is
    // found in the trace instead.
    EXPECT_EQ(ui.messages, QStringList{"on"});
    ASSERT_EQ(trace.lines.size(), 1);
    EXPECT_TRUE(trace.lines[0].contains("update_delta failed on \"select * from no_such_table\""))
        << trace.lines[0].toStdString();
    try {
        runner.run(QStringLiteral("begin\n  x := 1;\nend."));
        // FAIL records the failure and returns from the test without throwing, so the catch below
        // cannot swallow it.
        FAIL();
    } catch (const std::exception&) {
    }
    try {
        runner.run(QStringLiteral("begin\n  getsqldata('select * from no_such_table');\nend."));
        FAIL() << "no error";
    } catch (const script::ScriptError& e) {
        EXPECT_EQ(e.pos().line, 2);
        EXPECT_TRUE(e.message().contains("no_such_table")) << e.message().toStdString();
    }
}

TEST_F(ScriptHostTest, AcceptedNamesDoNothingAndUnknownNamesStop)
{
    // The calls are accepted with differing arguments or none. The two used as values must give
    // empty text, so that nothing stands between the brackets.
    runner.run(
        QStringLiteral("begin zquery; ExecSQL('x', 1); setstatuslabel('busy'); "
                       "ShowMessage('[' + getpickuplist(1) + get_onlineid + ']'); end."));
    EXPECT_EQ(ui.messages, QStringList{"[]"});
    EXPECT_THROW(runner.run(QStringLiteral("begin no_such_function(1); end.")), script::ScriptError);
}

TEST_F(ScriptHostTest, AddedFunctionsServeLaterProgramsButHostFunctionsWin)
{
    // Makes a function that ignores its arguments and answers a fixed text. The text is captured
    // by value because the function is called long after constant has returned.
    auto constant = [](QString name, QString text) {
        return script::HostFunction{std::move(name), 0, -1,
                                    [text](std::vector<script::Value>&) { return script::Value(text); }};
    };
    runner.addFunctions({constant("ThaiMoney", "สิบบาท"), constant("GetPickupList", "added")});
    runner.run(QStringLiteral("begin ShowMessage(ThaiMoney(10) + '[' + GetPickupList('x') + ']'); end."));
    // ThaiMoney is found among the added functions, whereas GetPickupList keeps the host's empty
    // answer; had the added one won, the brackets would hold the word added.
    EXPECT_EQ(ui.messages, QStringList{"สิบบาท[]"});
}

TEST_F(ScriptHostTest, FileopendialogAnswersTheChosenFileOrEmpty)
{
    // The answers are used up in order, one for each dialog. The empty one reaches the script as
    // empty text and not as an error.
    ui.fileAnswers = {"/tmp/a.txt", ""};
    runner.run(
        QStringLiteral("begin ShowMessage(fileopendialog('all|*.*')); "
                       "ShowMessage('[' + fileopendialog('Text|*.txt;*.csv') + ']'); end."));
    EXPECT_EQ(ui.messages, (QStringList{"/tmp/a.txt", "[]"}));
    // A filter of label, bar and patterns is turned into the label with its patterns in brackets,
    // and semicolons between patterns become blanks, the form Qt's file dialogs read.
    EXPECT_EQ(ui.fileFilters, (QStringList{"all (*.*)", "Text (*.txt *.csv)"}));
}

TEST_F(ScriptHostTest, ReportProgramRunsOnlyWithMain)
{
    // Without the program main heading the text is not run at all: the answer is false and x is
    // missing from the messages below.
    EXPECT_FALSE(runner.runReportProgram(QStringLiteral("begin ShowMessage('x'); end.")));
    EXPECT_TRUE(runner.runReportProgram(QStringLiteral("program main; begin ShowMessage('y'); end.")));
    EXPECT_EQ(ui.messages, QStringList{"y"});
}

TEST_F(ScriptHostTest, PatientAddressUsesThaiLabelsAndTheBangkokForms)
{
    // An addressid joins province, district and subdistrict: 40, 02 and 01 give 400201. The levels
    // above have 00 in the lower places, so 400200 is the district and 400000 the province.
    db_->database().runSql(
        "insert into patient (hn, addrpart, road, moopart, tmbpart, amppart, chwpart) values "
        "('000000001', '12/3', 'มิตรภาพ', '4', '01', '02', '40'),"
        "('000000002', '99', '', '', '05', '06', '10'),"
        "('000000003', '7', null, '1', '1', '02', '40');"
        "insert into thaiaddress (addressid, name, chwpart, amppart, tmbpart, codetype) values "
        "('400201', 'ในเมือง', '40', '02', '01', '3'), ('400200', 'เมืองขอนแก่น', '40', '02', '00', '2'),"
        "('400000', 'ขอนแก่น', '40', '00', '00', '1'), ('100605', 'ลาดยาว', '10', '06', '05', '3'),"
        "('100600', 'จตุจักร', '10', '06', '00', '2'), ('100000', 'กรุงเทพมหานคร', '10', '00', '00', '1');");
    runner.run(
        QStringLiteral("begin ShowMessage(get_patient_address('000000001')); "
                       "ShowMessage(get_patient_address('000000002')); "
                       "ShowMessage(get_patient_address('000000003')); "
                       "ShowMessage('[' + get_patient_address('none') + ']'); end."));
    // Province 10 takes the Bangkok words for subdistrict and district. An empty or null road
    // drops out with its label, but an empty หมู่ keeps its label and leaves two blanks. The third
    // patient's subdistrict is 1 and not the stored 01, so it becomes Unknown while district and
    // province are still found. A patient number without a row gives empty text.
    EXPECT_EQ(ui.messages, (QStringList{"12/3 หมู่ 4 ถนนมิตรภาพ ตำบลในเมือง อำเภอเมืองขอนแก่น จังหวัดขอนแก่น",
                                        "99 หมู่  แขวงลาดยาว เขตจตุจักร จังหวัดกรุงเทพมหานคร",
                                        "7 หมู่ 1 ตำบลUnknown อำเภอเมืองขอนแก่น จังหวัดขอนแก่น", "[]"}));
}

}  // namespace
}  // namespace orvane
