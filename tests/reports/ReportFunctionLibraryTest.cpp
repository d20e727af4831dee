/*
 * Exercises the functions that report templates can call, from fixed words and Thai dates to SQL
 * reads, record set refills and a date dialog. Most tests call a function by name through the
 * fixture and compare its result as text; one runs it from template code in the interpreter. A
 * small database is shared by the suite, while the session, interface, dialogs and record sets are
 * new for each test. Plain SQL reads turn a failed query into an empty value, whereas the
 * functions that change a report's data pass the failure on.
 */
#include "core/script/Interpreter.h"
#include "reports/ReportDialogs.h"
#include "reports/ReportFunctionLibrary.h"
#include "reports/ReportRecordSets.h"
#include "reports/ReportScriptFunctions.h"

#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "core/db/MysqlSession.h"
#include "core/source/LocalSource.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::reports;

namespace {

using orvane::test::ScriptedUi;
using orvane::test::TestDatabase;

// Stands in for the dialogs: it gives back the prepared answer and counts how often it was asked.
// An empty answer, the default, means that the user cancelled.
class NoDialogs : public ReportDialogs {
public:
    std::optional<std::pair<QDate, QDate>> chooseDateRange(const QDate&, const QDate&) override
    {
        ++asked;
        return answer;
    }
    void preview(const ReportLayout&) override {}
    int asked = 0;
    std::optional<std::pair<QDate, QDate>> answer;
};

class ReportFunctionLibraryTest : public testing::Test {
protected:
    // Created once for the suite, which works because the tests read these tables without changing
    // them. The last row of t holds nulls, so the aggregate, the filter on s and the row count
    // below have one to deal with.
    static void SetUpTestSuite()
    {
        db_ = std::make_unique<TestDatabase>("functions");
        db_->applySchema(false);
        db_->runSql(
            "insert into opdconfig (hospitalcode, hospitalname) values ('12345', 'รพ.สต.บ้านนา');"
            "create table t (n int null, s varchar(10) null) default charset=tis620;"
            "insert into t values (3, 'A'), (5, 'B'), (null, null);");
    }
    static void TearDownTestSuite() { db_.reset(); }
    void SetUp() override { session_.open(orvane::test::mysqlParamsOf(*db_)); }
    // The two source arguments are the same database here. The lambda answers for user parameters,
    // so index 0 reads as value0. A changed online flag takes effect through a new library on the
    // same fixture objects.
    ReportFunctionLibrary library(bool online = false)
    {
        return ReportFunctionLibrary({source_, source_, ui_, dialogs_, sets_,
                                      [](int i) { return QStringLiteral("value%1").arg(i); },
                                      DateFormatSettings::fromLocale(QLocale(QLocale::English)), online});
    }
    QString call(const QString& name, const QVariantList& args = {})
    {
        return library().call(name, args).value_or(QVariant(QStringLiteral("<none>"))).toString();
    }

    inline static std::unique_ptr<TestDatabase> db_;
    MysqlSession session_;
    // Declared after session_ because it is built from it, and members are initialised in the
    // order of declaration.
    LocalSource source_{session_};
    ScriptedUi ui_;
    NoDialogs dialogs_;
    ReportRecordSets sets_;
};

// The checks by index fix the order as well as the texts: a function inserted in the middle shifts
// those after it and fails here.
TEST(ReportFunctionSignatures, fortyTwoFunctionsInRegistrationOrderWithTheirSignatureTexts)
{
    const auto& s = ReportFunctionLibrary::signatures();
    ASSERT_EQ(s.size(), 42u);
    EXPECT_EQ(s.front().signature, QStringLiteral("function GetLabVisible(LabItemsCode:integer): String;"));
    EXPECT_EQ(s[15].name, QStringLiteral("ChangeReportSQL"));
    EXPECT_EQ(s[25].signature, QStringLiteral("function ChangeDBPipeLineLink10SQL(sql:string): string;"));
    EXPECT_EQ(s[26].signature,
              QStringLiteral("function GetDateRangeDialog(date1,date2:TDateTime): boolean;"));
    EXPECT_EQ(s.back().signature, QStringLiteral("function GetOnlineID: string;"));
}

// 2024 + 543 = 2567, shortened to 67 in "ddmmyy". A null date gives an empty text silently, while
// a format outside the table gives an empty text and the one message expected at the end.
TEST_F(ReportFunctionLibraryTest, formatThaiDateFollowsItsKeyTable)
{
    const QDate d(2024, 1, 31);
    EXPECT_EQ(call("FormatThaiDate", {"dd/mm/yyyy", d}), QStringLiteral("31/01/2567"));
    EXPECT_EQ(call("FormatThaiDate", {"ddmmyy", d}), QStringLiteral("310167"));
    EXPECT_EQ(call("FormatThaiDate", {"yyyy-mm-dd", d}), QStringLiteral("2567-01-31"));
    EXPECT_EQ(call("FormatThaiDate", {"d mmmm yyyy", QVariant()}), QString());  // a field of no row
    EXPECT_EQ(call("FormatThaiDate", {"dd/mm/eeee", d}), QString());
    EXPECT_EQ(ui_.messages,
              QStringList{QStringLiteral("Options not found for Format Thaidate function ! dd/mm/eeee")});
}

// Years and months are shown together; below a month the age is in days, and one day gives the
// word for a newborn. With no years the text still begins with the space that would have followed
// them.
TEST_F(ReportFunctionLibraryTest, thaiAgeIsTheSameWhicheverDateComesFirst)
{
    const struct {
        QDate a, b;
        const char* age;
    } cases[] = {
        {QDate(2020, 1, 10), QDate(2022, 4, 10), "2 ปี 3 เดือน"},
        {QDate(2024, 1, 10), QDate(2024, 4, 10), " 3 เดือน"},
        {QDate(2024, 1, 10), QDate(2024, 1, 20), "10 วัน"},
        {QDate(2024, 1, 10), QDate(2024, 1, 11), "แรกเกิด"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call("GetThaiAge", {c.a, c.b}), QString::fromUtf8(c.age));
        EXPECT_EQ(call("GetThaiAge", {c.b, c.a}), QString::fromUtf8(c.age));
    }
}

// The day, month and year functions return their word whatever the argument. ISO2Date formats a
// text in year-month-day order and answers with an empty text for the reversed order.
TEST_F(ReportFunctionLibraryTest, fixedAndTextFunctions)
{
    EXPECT_EQ(call("ReplaceStr", {"a-b-c", "-", "/"}), QStringLiteral("a/b/c"));
    EXPECT_EQ(call("ThaiDay", {"x"}), QStringLiteral("วัน"));
    EXPECT_EQ(call("ThaiMonth", {"x"}), QStringLiteral("เดือน"));
    EXPECT_EQ(call("ThaiYear", {"x"}), QStringLiteral("ปี"));
    EXPECT_EQ(call("UUDecode", {"abc"}), QStringLiteral("abc"));
    EXPECT_EQ(call("GetOnlineID"), QString());
    EXPECT_EQ(call("ISO2Date", {"2024-01-31", "dd mmmm yyyy"}), QStringLiteral("31 January 2024"));
    EXPECT_EQ(call("ISO2Date", {"31-01-2024", "dd"}), QString());
    EXPECT_EQ(call("GetUserParameter", {0}), QStringLiteral("value0"));
    EXPECT_EQ(call("NoSuchFunction"), QStringLiteral("<none>"));
}

TEST_F(ReportFunctionLibraryTest, databaseReadsAnswerEmptyValuesOnFailure)
{
    EXPECT_EQ(call("HospitalName"), QStringLiteral("รพ.สต.บ้านนา"));
    EXPECT_EQ(call("GetSQLIntegerData", {"select max(n) from t"}), QStringLiteral("5"));
    EXPECT_EQ(call("GetSQLStringData", {"select nothing from nowhere"}), QString());
    // The values come quoted and joined, ready for an in (...). With no rows the answer is -999,
    // which keeps the surrounding statement valid where an empty list would be a syntax error.
    EXPECT_EQ(call("GetSQLSubQueryData", {"select s from t where s is not null order by s"}),
              QStringLiteral("'A','B'"));
    EXPECT_EQ(call("GetSQLSubQueryData", {"select n from t where n > 100"}), QStringLiteral("-999"));
    // The query gives no row at all. Offline that is the zero date, 1899-12-30; online it is
    // today.
    EXPECT_EQ(library().call("GetSQLDateData", {"select null from t where 1 = 0"})->toDateTime().date(),
              QDate(1899, 12, 30));
    EXPECT_EQ(library(true).call("GetSQLDateData", {"select null from t where 1 = 0"})->toDateTime().date(),
              QDate::currentDate());
    // A null value is the zero date on both paths; only "no row" is now online.
    for (const bool online : {false, true})
        EXPECT_EQ(library(online).call("GetSQLDateData", {"select null"})->toDateTime().date(),
                  QDate(1899, 12, 30))
            << online;
}

// The function's own answer is empty, as its result is the refilled record set. Number 3 and the
// name DBPipeLineLink3 must both reach it, with 3 rows because the null row counts too.
TEST_F(ReportFunctionLibraryTest, pipelineFunctionsRefillTheirRecordSetAndPassQueryFailuresOn)
{
    EXPECT_EQ(call("ChangeDBPipeLineLink3SQL", {"select n, s from t order by n"}), QString());
    EXPECT_EQ(sets_.link(3).rowCount(), 3);
    EXPECT_EQ(sets_.data().pipeline(QStringLiteral("DBPipeLineLink3"))->rowCount(), 3);
    EXPECT_THROW(call("ChangeReportSQL", {"select nothing from nowhere"}), std::exception);
}

// The dates return through the script's var parameters, which have no value before the call.
// ShowMessage writes to ui_, so its text proves that both dates arrived.
TEST_F(ReportFunctionLibraryTest, dateRangeDialogInTemplateCodeGivesTheChosenDatesBack)
{
    dialogs_.answer = std::make_pair(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Declared before the interpreter and so destroyed after it, which keeps the library alive
    // while the script calls its functions.
    const ReportFunctionLibrary functions = library();
    script::Interpreter interpreter(&ui_);
    interpreter.registry().addFunctions(reportHostFunctions(functions));
    interpreter.execute(QStringLiteral(
        "var d1, d2: TDateTime;\n"
        "begin\n"
        "  if GetDateRangeDialog(d1, d2) then\n"
        "    ShowMessage(FormatDateTime('yyyy-mm-dd', d1) + ' ' + FormatDateTime('yyyy-mm-dd', d2));\n"
        "end."));
    EXPECT_EQ(ui_.messages, QStringList{"2024-03-01 2024-03-31"});
}

// callWithArgs can write to the list it is given. No answer is prepared, so the dialog counts as
// cancelled: the result is false, both dates stay as passed and the dialog was opened once.
TEST_F(ReportFunctionLibraryTest, cancelledDateRangeDialogLeavesTheDatesAndAnswersFalse)
{
    QVariantList args = {QDate(2024, 1, 1), QDate(2024, 1, 31)};
    EXPECT_EQ(library().callWithArgs(QStringLiteral("GetDateRangeDialog"), args), QVariant(false));
    EXPECT_EQ(args, (QVariantList{QDate(2024, 1, 1), QDate(2024, 1, 31)}));
    EXPECT_EQ(dialogs_.asked, 1);
}

}  // namespace
