/*
 * Stores report definitions, lays them out against a scratch MySQL database and checks the text of
 * the resulting pages. A StoredReport carries template text, SQL and a list of parameter entries;
 * layOut combines it with the caller's values and returns a ReportLayout, with no preview or file
 * needed. A report may be passed straight to layOut or first go through save and load on the same
 * source. The database and its issue_line rows are made once and shared by the tests, so the
 * expected totals hold as long as no test changes those rows.
 */
#include "reports/ParameterEntry.h"
#include "reports/PdfReportOutput.h"
#include "reports/ReportTemplateFormat.h"
#include "reports/StoredReport.h"
#include "reports/StoredReportFile.h"
#include "reports/StoredReportPrint.h"

#include "GuiEnvironment.h"
#include "ReportFixtures.h"
#include "core/db/MysqlSession.h"
#include "core/source/LocalSource.h"

#include "LocalDatabase.h"
#include "ScriptedUi.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::reports;

namespace {

namespace fx = orvane::reports::test;
using orvane::test::TestDatabase;

class StoredReportPrintTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = std::make_unique<TestDatabase>("reports");
        db_->applySchema(true);
        db_->runSql(
            "insert into opdconfig (hospitalcode, hospitalname) values ('12345', 'รพ.สต.บ้านนา');"
            "create table issue_line (department varchar(100), item varchar(200), qty int, amount double, "
            "doc_date date)"
            " default charset=tis620;"
            "insert into issue_line values ('ห้องยา', 'ยาพาราเซตามอล', 100, 50, '2024-01-31'),"
            " ('ห้องยา', 'ยาแก้ไอ', 5, 175.5, '2024-01-31'), ('งานทันตกรรม', 'ถุงมือ', 2, 20, '2024-02-01');");
    }
    static void TearDownTestSuite() { db_.reset(); }
    void SetUp() override { session_.open(orvane::test::mysqlParamsOf(*db_)); }

    // Stands in for the printing window: the values go in once for the SQL and once more through
    // the callback, which answers a script or expression asking for value i. QStringList::value
    // gives an empty string for an index out of range, so a report may ask for more values than
    // the test supplies.
    ReportLayout layOut(const StoredReport& report, const QStringList& values)
    {
        // The Thai locale is fixed here so that the layout does not depend on the settings of the
        // machine running the tests.
        StoredReportPrint print(source_,
                                DateFormatSettings::fromLocale(QLocale(QLocale::Thai, QLocale::Thailand)));
        return print.layOut(report, values,
                            {ui_, dialogs_, source_, false, [&values](int i) { return values.value(i); }});
    }

    inline static std::unique_ptr<TestDatabase> db_;
    MysqlSession session_;
    // Built from session_, so it must stay declared after it; members are initialised in
    // declaration order.
    LocalSource source_{session_};
    orvane::test::ScriptedUi ui_;
    PdfReportOutput dialogs_{QString()};
};

TEST_F(StoredReportPrintTest, storedReportPrintsItsRowsForTheValuesGiven)
{
    StoredReport report;
    report.name = QStringLiteral("CUSTOM-TEST-ISSUE");
    ReportTemplate t = fx::issueList(true);
    // Put into the first band beside the title, so that the hospital name from opdconfig ends up
    // in the first line of the page text.
    ReportElement unit = fx::element(ElementKind::Expression, 100, 80);
    unit.expression = QStringLiteral("HospitalName()");
    t.bands[0].elements.push_back(unit);
    report.templateText = ReportTemplateFormat::write(t);
    report.sqltext = QStringLiteral(
        "select * from issue_line\r\nwhere doc_date between \"2024-01-01\" and \"2024-01-31\"\r\norder by "
        "department desc");
    // Each entry is type^start-length^value. The start counts from zero and takes the line break
    // as one character although the SQL holds \r\n: 24 for the first line, 1 for the break, 23 up
    // to the quote and 1 for the quote give 49.
    report.sqlparam = QStringLiteral("String^49-10^2024-01-01|String^66-10^2024-01-31");
    report.module = QStringLiteral("คลังย่อย");
    report.save(source_);

    const auto loaded = StoredReport::load(source_, report.name);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->templateText, report.templateText);
    EXPECT_EQ(loaded->module, report.module);
    const QStringList lines =
        layOut(*loaded, {QStringLiteral("2024-01-01"), QStringLiteral("2024-01-31")}).pageText(0);
    EXPECT_EQ(lines.at(0), QStringLiteral("ใบเบิกจ่ายยา รพ.สต.บ้านนา"));
    // The two January rows of the department add up to 50 + 175.50 = 225.50.
    EXPECT_TRUE(lines.contains(QStringLiteral("รวมหน่วยงาน 225.50"))) << lines.join('\n').toStdString();
    // Its row is dated 2024-02-01, one day past the range.
    EXPECT_FALSE(lines.contains(QStringLiteral("งานทันตกรรม")));
}

TEST_F(StoredReportPrintTest, aPrintedDocumentIsSavedUnderItsNumber)
{
    StoredReport report;
    report.name = QStringLiteral("CUSTOM-TEST-DOC");
    report.templateText = ReportTemplateFormat::write(fx::issueList(false));
    // A ds_doc_no column in the result names the file, with the slash turned into a hyphen because
    // it cannot stand in a file name. Without that column the report's own name is used, as the
    // second half shows.
    report.sqltext = QStringLiteral("select *, \"2567/0007\" as ds_doc_no from issue_line");
    EXPECT_EQ(layOut(report, {}).fileName(), QStringLiteral("2567-0007.pdf"));
    report.sqltext = QStringLiteral("select * from issue_line");
    EXPECT_EQ(layOut(report, {}).fileName(), QStringLiteral("CUSTOM-TEST-DOC.pdf"));
}

TEST_F(StoredReportPrintTest, valueMeantToWidenTheQueryStaysOneValue)
{
    StoredReport report;
    report.name = QStringLiteral("CUSTOM-TEST-ONE");
    report.templateText = ReportTemplateFormat::write(fx::issueList(false));
    report.sqltext = QStringLiteral("select * from issue_line where item = \"x\"");
    report.sqlparam = QStringLiteral("String^39-1^x");
    // Pasted in as it stands, this value would close the quoted text and make the condition true
    // for all three rows, a total of 245.50. Kept as one value it matches no item, and the page is
    // still laid out with a total of 0.00.
    const QStringList lines = layOut(report, {QStringLiteral("x\" or \"1\"=\"1")}).pageText(0);
    EXPECT_TRUE(lines.contains(QStringLiteral("รวมทั้งสิ้น 0.00"))) << lines.join('\n').toStdString();
}

TEST_F(StoredReportPrintTest, everyStarterReportLoadsAndRunsOnTheSystemsTables)
{
    const auto starters = StoredReportFile::readFolder(
        QString::fromStdString((orvane::test::sourceDir() / "schema/reports").string()));
    ASSERT_GE(starters.size(), 14u);
    for (const StoredReport& r : starters) {
        SCOPED_TRACE(r.name.toStdString());
        // The position in an entry must cut exactly the entry's value out of the SQL, otherwise
        // replacing it at print time would overwrite the wrong characters.
        for (const ParameterEntry& e : ParameterEntry::parse(r.sqlparam)) {
            EXPECT_EQ(r.sqltext.mid(e.start(), e.length()), e.value) << e.raw.toStdString();
        }
        r.save(source_);
        const auto loaded = StoredReport::load(source_, r.name);
        ASSERT_TRUE(loaded);
        // The report is run with the values stored in its own entries, in entry order, which is
        // what a user gets by changing nothing.
        QStringList values;
        for (const ParameterEntry& e : ParameterEntry::parse(loaded->sqlparam)) {
            values << e.value;
        }
        const ReportLayout layout = layOut(*loaded, values);
        EXPECT_GE(layout.pages.size(), 1u);
    }
}

}  // namespace
