/*
 * Drives StoredReportPrinter from a report name to a preview, with dialogs and messages recorded
 * instead of shown. There are two ways in: printWithValues takes the caller's values and prints at
 * once, while prepare works out the values, asking for dates where the report calls for it, and
 * returns a window state that print then uses. store writes a report to the shared database first,
 * since the printer finds reports by name. Tests then read the recorded previews, questions and
 * messages, and the files left in a temporary folder.
 */
#include "reports/ReportDialogs.h"
#include "reports/ReportTemplateFormat.h"
#include "reports/StoredReport.h"
#include "reports/StoredReportPrinter.h"

#include "GuiEnvironment.h"
#include "LocalDatabase.h"
#include "ReportFixtures.h"
#include "ScriptedUi.h"
#include "core/db/MysqlSession.h"
#include "core/source/LocalSource.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::reports;

namespace {

namespace fx = orvane::reports::test;
using orvane::test::ScriptedUi;
using orvane::test::TestDatabase;

// Answers the printer's dialogs without a screen. The date question is logged and answered with
// whatever the test has put in answer; left unset, it acts like a cancelled dialog. Previewed
// layouts are kept as copies, so they can be examined after the printer has moved on.
class RecordedDialogs : public ReportDialogs {
public:
    std::optional<std::pair<QDate, QDate>> chooseDateRange(const QDate& first, const QDate& second) override
    {
        asked.emplace_back(first, second);
        return answer;
    }
    void preview(const ReportLayout& layout) override { previews.push_back(layout); }

    std::optional<std::pair<QDate, QDate>> answer;
    std::vector<std::pair<QDate, QDate>> asked;
    std::vector<ReportLayout> previews;
};

class StoredReportPrinterTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = std::make_unique<TestDatabase>("printer");
        db_->applySchema(true);
        db_->runSql(
            "create table issue_line (department varchar(100), item varchar(200), qty int, amount double,"
            " doc_date date) default charset=tis620;"
            "insert into issue_line values ('ห้องยา', 'ยาพาราเซตามอล', 100, 50, '2024-01-31'),"
            " ('ห้องยา', 'ยาแก้ไอ', 5, 175.5, '2024-02-10');");
    }
    static void TearDownTestSuite() { db_.reset(); }
    void SetUp() override { session_.open(orvane::test::mysqlParamsOf(*db_)); }

    // Saves a report whose first line also shows user parameter 0, which lets a test see on the
    // page which value reached the expressions. The default script has no program heading, so the
    // printer does not run it as a main program.
    void store(const QString& name, const QString& sql, const QString& sqlparam,
               const QString& script = QStringLiteral("begin end."))
    {
        StoredReport r;
        r.name = name;
        ReportTemplate t = fx::issueList(false);
        ReportElement firstValue = fx::element(ElementKind::Expression, 100, 80);
        firstValue.expression = QStringLiteral("'ค่า ' + GetUserParameter(0)");
        t.bands[0].elements.push_back(firstValue);
        r.templateText = ReportTemplateFormat::write(t);
        r.sqltext = sql;
        r.sqlparam = sqlparam;
        r.script = script;
        r.save(source_);
    }

    inline static std::unique_ptr<TestDatabase> db_;
    MysqlSession session_;
    LocalSource source_{session_};
    ScriptedUi ui_;
    RecordedDialogs dialogs_;
    QTemporaryDir temp_;
    // Declared last because it is built from the members above and works in the temporary folder;
    // it is also destroyed first, while they still exist.
    StoredReportPrinter printer_{source_, ui_, dialogs_, QDir(temp_.path()),
                                 DateFormatSettings::fromLocale(QLocale(QLocale::Thai, QLocale::Thailand))};
};

TEST_F(StoredReportPrinterTest, unknownReportIsReportedAndNothingPrints)
{
    // An unknown name is not an exception on this path: the user gets a message and the caller
    // gets false.
    EXPECT_FALSE(printer_.printWithValues(QStringLiteral("CUSTOM-NONE"), {QStringLiteral("1")}));
    EXPECT_EQ(ui_.messages, QStringList{QStringLiteral(
                                "Report CUSTOM-NONE Not found !!!!\rPlease contact system administrator")});
    EXPECT_TRUE(dialogs_.previews.empty());
}

TEST_F(StoredReportPrinterTest, valuesOfTheCallerReachTheSqlAndTheValuesFile)
{
    // The entry covers the final 1 of the SQL: 25 characters up to "where" and 13 for "where qty
    // >= " put it at offset 38.
    store(QStringLiteral("CUSTOM-T-QTY"), QStringLiteral("select * from issue_line where qty >= 1"),
          QStringLiteral("String^38-1^1"));
    // The report has one entry but is given two values. The first replaces the number in the SQL;
    // the second has no place there and is still kept for user parameters and the values file.
    ASSERT_TRUE(printer_.printWithValues(QStringLiteral("CUSTOM-T-QTY"),
                                         {QStringLiteral("50"), QStringLiteral("ห้องยา")}));
    ASSERT_EQ(dialogs_.previews.size(), 1u);
    const QStringList lines = dialogs_.previews[0].pageText(0);
    EXPECT_EQ(lines.at(0), QStringLiteral("ใบเบิกจ่ายยา ค่า 50"));
    // With qty >= 50 the row of 100 pieces stays and the row of 5 pieces drops out, leaving its
    // amount of 50. The stored condition, qty >= 1, would have given 225.50.
    EXPECT_TRUE(lines.contains(QStringLiteral("รวมทั้งสิ้น 50.00"))) << lines.join('\n').toStdString();
    EXPECT_EQ(printer_.userParameter(0), QStringLiteral("50"));
    EXPECT_EQ(printer_.userParameter(1), QStringLiteral("ห้องยา"));
    // Asking for a parameter beyond the values given yields no text rather than failing.
    EXPECT_EQ(printer_.userParameter(9), QString());
    QFile values(temp_.filePath(QStringLiteral("HDC-param.txt")));
    ASSERT_TRUE(values.open(QIODevice::ReadOnly));
    // One value per line in the order given. The check covers only the beginning, so the file may
    // hold further lines.
    EXPECT_TRUE(values.readAll().startsWith("50\n\xcb\xe9\xcd\xa7\xc2\xd2\n"));  // Windows-874
    QFile sql(temp_.filePath(QStringLiteral("HDC-Report.SQL")));
    ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
    // The SQL file holds the text as stored, still with 1, not the text that was run with 50.
    EXPECT_EQ(sql.readAll(), QByteArray("select * from issue_line where qty >= 1"));
    EXPECT_TRUE(QFile::exists(temp_.filePath(QStringLiteral("HDC-Report.RTM"))));
    EXPECT_TRUE(QFile::exists(temp_.filePath(QStringLiteral("HDC-Script.PAS"))));
}

TEST_F(StoredReportPrinterTest, reportWithoutEntriesPrintsNothingWithValues)
{
    // The parameter text "x" is not an entry, so the report counts as having none.
    store(QStringLiteral("CUSTOM-T-PLAIN"), QStringLiteral("select * from issue_line"), QStringLiteral("x"));
    EXPECT_FALSE(printer_.printWithValues(QStringLiteral("CUSTOM-T-PLAIN"), {QStringLiteral("1")}));
    EXPECT_TRUE(dialogs_.previews.empty());
    // The same report does print by way of prepare and print, which need no values; both rows are
    // then included, 50 + 175.50 = 225.50.
    const PrintWindowState window = printer_.prepare(QStringLiteral("CUSTOM-T-PLAIN"));
    printer_.print(window);
    ASSERT_EQ(dialogs_.previews.size(), 1u);
    EXPECT_TRUE(dialogs_.previews[0].pageText(0).contains(QStringLiteral("รวมทั้งสิ้น 225.50")));
}

TEST_F(StoredReportPrinterTest, twoLeadingDateEntriesOpenTheDateDialogAndItsDatesArePrinted)
{
    const QString sql =
        QStringLiteral("select * from issue_line where doc_date between \"2024-01-01\" and \"2024-01-31\"");
    store(QStringLiteral("CUSTOM-T-DATES"), sql,
          QStringLiteral("String^49-10^2024-01-01|String^66-10^2024-01-31"));
    // February is chosen although the stored entries say January, so a total of 175.50, the row of
    // 2024-02-10, proves that the dialog's dates replaced the stored ones.
    dialogs_.answer = std::pair(QDate(2024, 2, 1), QDate(2024, 2, 29));
    const PrintWindowState window = printer_.prepare(QStringLiteral("CUSTOM-T-DATES"));
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    const QDate today = QDate::currentDate();
    // The dialog is offered the first and last day of the current month, not the dates written in
    // the report.
    EXPECT_EQ(dialogs_.asked[0], std::pair(QDate(today.year(), today.month(), 1),
                                           QDate(today.year(), today.month(), today.daysInMonth())));
    EXPECT_EQ(window.values, (QStringList{QStringLiteral("2024-02-01"), QStringLiteral("2024-02-29")}));
    printer_.print(window);
    EXPECT_TRUE(dialogs_.previews.at(0).pageText(0).contains(QStringLiteral("รวมทั้งสิ้น 175.50")));
    // The chosen dates are also what scripts and expressions see as user parameters.
    EXPECT_EQ(printer_.userParameter(1), QStringLiteral("2024-02-29"));

    // A window printing with its own dates is not asked for others.
    ASSERT_TRUE(printer_.printWithValues(QStringLiteral("CUSTOM-T-DATES"),
                                         {QStringLiteral("2024-01-01"), QStringLiteral("2024-01-31")}));
    EXPECT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_TRUE(dialogs_.previews.at(1).pageText(0).contains(QStringLiteral("รวมทั้งสิ้น 50.00")));
}

TEST_F(StoredReportPrinterTest, cancelledDateDialogKeepsTheValuesAndOneDateOpensNoDialog)
{
    // A date followed by a number: the dialog needs the first two entries both to be dates, so
    // prepare leaves it closed here.
    store(QStringLiteral("CUSTOM-T-ONE-DATE"),
          QStringLiteral("select * from issue_line where doc_date >= \"2024-01-01\" and qty > 1"),
          QStringLiteral("String^44-10^2024-01-01|String^66-1^1"));
    printer_.prepare(QStringLiteral("CUSTOM-T-ONE-DATE"));
    EXPECT_TRUE(dialogs_.asked.empty());
    store(QStringLiteral("CUSTOM-T-DATES2"),
          QStringLiteral("select * from issue_line where doc_date between \"2024-01-01\" and \"2024-01-31\""),
          QStringLiteral("String^49-10^2024-01-01|String^66-10^2024-01-31"));
    // No answer was set, so the dialog counts as cancelled. It was asked once, and the window
    // keeps the January dates from the entries.
    const PrintWindowState window = printer_.prepare(QStringLiteral("CUSTOM-T-DATES2"));
    EXPECT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(window.values, (QStringList{QStringLiteral("2024-01-01"), QStringLiteral("2024-01-31")}));
}

TEST_F(StoredReportPrinterTest, reportsMainProgramRunsBeforeItsParametersAndOtherScriptsDoNot)
{
    const QString sql = QStringLiteral("select * from issue_line where qty >= 1");
    store(QStringLiteral("CUSTOM-T-MAIN"), sql, QStringLiteral("String^38-1^1"),
          QStringLiteral("program main;\nbegin\n  ShowMessage('เลือกหน่วยงานก่อนพิมพ์');\nend."));
    store(QStringLiteral("CUSTOM-T-NOMAIN"), sql, QStringLiteral("String^38-1^1"),
          QStringLiteral("begin\n  ShowMessage('ไม่ควรแสดง');\nend."));
    // The call to ShowMessage is left open, so this script cannot be parsed.
    store(QStringLiteral("CUSTOM-T-BADMAIN"), sql, QStringLiteral("String^38-1^1"),
          QStringLiteral("program main; begin ShowMessage( end."));

    printer_.prepare(QStringLiteral("CUSTOM-T-MAIN"));
    ASSERT_TRUE(printer_.printWithValues(QStringLiteral("CUSTOM-T-MAIN"), {QStringLiteral("5")}));
    printer_.prepare(QStringLiteral("CUSTOM-T-NOMAIN"));
    // Two messages for the report with a main program, from prepare and from printWithValues. The
    // script without a program heading adds none, even though it contains a ShowMessage of its
    // own.
    EXPECT_EQ(ui_.messages, QStringList(2, QStringLiteral("เลือกหน่วยงานก่อนพิมพ์")));
    // A main program that does not read stops the print before anything shows.
    EXPECT_ANY_THROW(printer_.printWithValues(QStringLiteral("CUSTOM-T-BADMAIN"), {QStringLiteral("5")}));
    // The one preview is that of CUSTOM-T-MAIN; the failed print added nothing.
    EXPECT_EQ(dialogs_.previews.size(), 1u);
}

}  // namespace
