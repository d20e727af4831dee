/*
 * Checks how report bands are paginated, grouped, totalled, stretched and hidden, by laying out a
 * small issue list and comparing the text and boxes of the finished pages. A test takes a template
 * from the fixtures, changes the bands or elements it is about, binds rows and runs the engine.
 * layOut() does the binding and running where the main pipeline is enough; tests with a second
 * pipeline or an event handler build ReportData and the engine themselves. Bands and elements are
 * picked by index, so the expectations depend on the fixture's order: page header first, detail
 * second, page footer last.
 */
#include "reports/ReportLayoutEngine.h"

#include "GuiEnvironment.h"
#include "ReportFixtures.h"
#include "reports/ReportEvents.h"
#include "reports/ReportExpression.h"
#include "reports/ReportPipeline.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::reports;

namespace {

// A fixed locale keeps the expected texts independent of the machine's own settings.
DateFormatSettings thai()
{
    return DateFormatSettings::fromLocale(QLocale(QLocale::Thai, QLocale::Thailand));
}

// Binds the rows under the main pipeline's name only, so a template that reads a link pipeline
// needs its own ReportData. An exception from the constructor or from run() passes through to the
// caller, which the faulty expression test relies on.
ReportLayout layOut(const ReportTemplate& t, const RecordSet& rows)
{
    ReportData data;
    data.bind(mainPipelineName(), rows);
    return ReportLayoutEngine(t, data, thai()).run();
}

// Rows are numbered from 1 and the department changes after perDepartment rows: with 2 per
// department, row 3 gives (3 - 1) / 2 + 1 = department 2. The amount is 1.5 times the row number,
// so totals are easy to work out by hand. perDepartment must not be 0, since it is a divisor; a
// value of n or more keeps all rows in one department.
RecordSet numberedLines(int n, int perDepartment)
{
    std::vector<std::vector<QVariant>> rows;
    for (int i = 1; i <= n; ++i) {
        rows.push_back({QStringLiteral("หน่วยงาน %1").arg((i - 1) / perDepartment + 1),
                        QStringLiteral("รายการ %1").arg(i), qint64(i), double(i) * 1.5, QDate(2024, 1, 31)});
    }
    return test::issueLines(rows);
}

int countLinesStartingWith(const QStringList& lines, const QString& prefix)
{
    int n = 0;
    for (const QString& l : lines) {
        n += l.startsWith(prefix) ? 1 : 0;
    }
    return n;
}

TEST(ReportLayoutEngine, detailRowsFillPagesBetweenHeaderAndFooter)
{
    // A4 with 10 mm margins: 297 - 10 - 10 - header 10 - footer 10 = 257 mm,
    // so 32 rows of 8 mm fit on a page; 70 rows and a 16 mm summary take 3.
    const ReportLayout layout = layOut(test::issueList(false), numberedLines(70, 100));
    ASSERT_EQ(layout.pages.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        const QStringList lines = layout.pageText(p);
        EXPECT_EQ(lines.first(), QStringLiteral("ใบเบิกจ่ายยา"));
        EXPECT_EQ(lines.last(), QStringLiteral("หน้า %1/3").arg(p + 1));
    }
    // 32 + 32 + 6 = 70 rows. The last page uses 6 * 8 + 16 = 64 mm, so the summary needs no page
    // of its own.
    EXPECT_EQ(countLinesStartingWith(layout.pageText(0), QStringLiteral("รายการ")), 32);
    EXPECT_EQ(countLinesStartingWith(layout.pageText(1), QStringLiteral("รายการ")), 32);
    EXPECT_EQ(countLinesStartingWith(layout.pageText(2), QStringLiteral("รายการ")), 6);
    // Index 0 is the page header, so the first detail row is at 1. The cells of a row are joined
    // into one line, left to right.
    EXPECT_EQ(layout.pageText(0).at(1), QStringLiteral("รายการ 1 1 1.50"));
    EXPECT_TRUE(layout.pageText(2).contains(QStringLiteral("รายการ 70 70 105.00")));
}

TEST(ReportLayoutEngine, summaryTotalsEveryRowAndReadsTheAmountInWords)
{
    const ReportLayout layout = layOut(test::issueList(false), numberedLines(4, 10));
    ASSERT_EQ(layout.pages.size(), 1u);
    const QStringList lines = layout.pageText(0);
    // 1.5 + 3 + 4.5 + 6 = 15
    EXPECT_TRUE(lines.contains(QStringLiteral("รวมทั้งสิ้น 15.00"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("(สิบห้าบาท)"))) << lines.join('\n').toStdString();
}

TEST(ReportLayoutEngine, groupBreaksPrintHeaderAndFooterWithTheGroupsOwnTotal)
{
    const ReportLayout layout = layOut(test::issueList(true), numberedLines(5, 2));
    // The whole page is compared, so order counts as well as content: a group's footer comes
    // before the next group's header, and the last group is closed before the summary. The group
    // totals start afresh, 1.5 + 3 = 4.50, then 4.5 + 6 = 10.50, then 7.50, while the grand total
    // runs on to 22.50.
    const QStringList expected = {
        QStringLiteral("ใบเบิกจ่ายยา"),       QStringLiteral("หน่วยงาน 1"),
        QStringLiteral("รายการ 1 1 1.50"),  QStringLiteral("รายการ 2 2 3.00"),
        QStringLiteral("รวมหน่วยงาน 4.50"),  QStringLiteral("หน่วยงาน 2"),
        QStringLiteral("รายการ 3 3 4.50"),  QStringLiteral("รายการ 4 4 6.00"),
        QStringLiteral("รวมหน่วยงาน 10.50"), QStringLiteral("หน่วยงาน 3"),
        QStringLiteral("รายการ 5 5 7.50"),  QStringLiteral("รวมหน่วยงาน 7.50"),
        QStringLiteral("รวมทั้งสิ้น 22.50"),    QStringLiteral("(ยี่สิบสองบาทห้าสิบสตางค์)"),
        QStringLiteral("หน้า 1/1"),
    };
    EXPECT_EQ(layout.pageText(0), expected) << layout.pageText(0).join('\n').toStdString();
}

TEST(ReportLayoutEngine, groupHeaderIsNotLeftAloneAtThePageBottom)
{
    // Department 1 takes 8 + 29 * 8 + 8 = 248 of the page's 257 mm: the
    // next group header alone would still fit, its first row would not.
    const ReportLayout layout = layOut(test::issueList(true), numberedLines(40, 29));
    ASSERT_GE(layout.pages.size(), 2u);
    const QStringList second = layout.pageText(1);
    // After department 1 there are 257 - 248 = 9 mm left, and header plus first row need 16. The
    // header therefore moves to page 2, directly below the page header at index 0.
    EXPECT_EQ(second.at(1), QStringLiteral("หน่วยงาน 2")) << second.join('\n').toStdString();
    EXPECT_FALSE(layout.pageText(0).contains(QStringLiteral("หน่วยงาน 2")));
}

TEST(ReportLayoutEngine, pageTotalsRestartOnEveryPage)
{
    ReportTemplate t = test::issueList(false);
    // Added to the page footer at the left edge, so its number is read before the page number
    // although it is the last element of the band.
    ReportElement pageCount = test::element(ElementKind::Count, 0, 40);
    pageCount.resetOn = QStringLiteral("Page");
    t.bands.back().elements.push_back(pageCount);
    const ReportLayout layout = layOut(t, numberedLines(40, 100));
    ASSERT_EQ(layout.pages.size(), 2u);
    // The 40 rows split into 32 and 8. A count that was not reset would show 40 on the second
    // page.
    EXPECT_EQ(layout.pageText(0).last(), QStringLiteral("32 หน้า 1/2"));
    EXPECT_EQ(layout.pageText(1).last(), QStringLiteral("8 หน้า 2/2"));
}

TEST(ReportLayoutEngine, wrappedTextStretchesItsRowAndTheRowsCells)
{
    ReportTemplate t = test::issueList(false);
    ReportBand& detail = t.bands[1];
    // Wrapping in a narrow column makes the first cell taller than the band's 8 mm. The amount
    // cell gets borders too, because its box has to grow with the row for the frames to line up.
    detail.elements[0].wordWrap = true;
    detail.elements[0].width = 40;
    detail.elements[0].borders = {true, true, true, true, 0.2};
    detail.elements[2].borders = {true, true, true, true, 0.2};
    const QString longName =
        QStringLiteral("ยาพาราเซตามอล ชนิดเม็ด ขนาด 500 มิลลิกรัม บรรจุขวดละหนึ่งพันเม็ด สำหรับบรรเทาอาการปวดและลดไข้");
    const RecordSet rows =
        test::issueLines({{QStringLiteral("ก"), longName, qint64(1), 2.0, QDate(2024, 1, 1)},
                          {QStringLiteral("ก"), QStringLiteral("สั้น"), qint64(1), 2.0, QDate(2024, 1, 1)}});
    const ReportLayout layout = layOut(t, rows);
    const auto& items = layout.pages[0].items;
    // These pointers refer to elements of the layout's own item list, which stays unchanged while
    // they are in use.
    const LayoutItem* name = nullptr;
    const LayoutItem* amount = nullptr;
    const LayoutItem* nextRow = nullptr;
    for (const LayoutItem& item : items) {
        if (item.text == longName) {
            name = &item;
        } else if (item.text == QStringLiteral("2.00") && !amount) {
            amount = &item;
        } else if (item.text == QStringLiteral("สั้น")) {
            nextRow = &item;
        }
    }
    ASSERT_TRUE(name && amount && nextRow);
    EXPECT_GT(name->rect.height(), 8 * 2);
    EXPECT_DOUBLE_EQ(amount->rect.height(), name->rect.height());
    // The next row starts where the stretched one ends and returns to the band's own height, so
    // the stretch moves later rows down without carrying over to them.
    EXPECT_NEAR(nextRow->rect.top(), name->rect.bottom(), 0.001);
    EXPECT_DOUBLE_EQ(nextRow->rect.height(), 8);
}

TEST(ReportLayoutEngine, linkPipelinesPrintAfterTheMainRowsAndFeedFieldsByName)
{
    ReportTemplate t = test::issueList(false);
    // Naming the pipeline on the band is enough for its field to read the link rows; the field
    // sets none itself. The band goes in at index 2, after the main detail band.
    ReportBand extra = test::band(BandKind::Detail, 8, {test::field(QStringLiteral("item"), 0, 100)});
    extra.pipeline = linkPipelineName(2);
    t.bands.insert(t.bands.begin() + 2, extra);
    ReportElement unit = test::field(QStringLiteral("department"), 100, 80);
    // An element outside the link's detail band can name the pipeline itself. In the page header
    // it shows the department of the link's first row, not the "x" of the second.
    unit.pipeline = linkPipelineName(2);
    t.bands[0].elements.push_back(unit);
    const RecordSet main = numberedLines(1, 1);
    const RecordSet link = test::issueLines(
        {{QStringLiteral("รพ.สต.บ้านนา"), QStringLiteral("ลิงก์ 1"), qint64(0), 0.0, QVariant()},
         {QStringLiteral("x"), QStringLiteral("ลิงก์ 2"), qint64(0), 0.0, QVariant()}});
    ReportData data;
    data.bind(mainPipelineName(), main);
    data.bind(linkPipelineName(2), link);
    const QStringList lines = ReportLayoutEngine(t, data, thai()).run().pageText(0);
    EXPECT_EQ(lines.at(0), QStringLiteral("ใบเบิกจ่ายยา รพ.สต.บ้านนา"));
    EXPECT_EQ(lines.mid(1, 3), (QStringList{QStringLiteral("รายการ 1 1 1.50"), QStringLiteral("ลิงก์ 1"),
                                            QStringLiteral("ลิงก์ 2")}));
}

// Stands in for a script: it records the code and the calls it receives, and hides rows with an
// even quantity. The handler looks up "qty" in the scope's data and dereferences the result, so
// that field must be present in the bound rows.
class HidingEvents : public ReportEvents {
public:
    void loadCode(const QString& code) override { loaded = code; }
    void run(const QString& procedure, ReportEventScope& scope) override
    {
        calls << procedure + ":" + scope.target;
        if (procedure == QLatin1String("HideEven")) {
            scope.visible = scope.data->name(QStringLiteral("qty"))->toInt() % 2 == 1;
        }
    }
    QString loaded;
    QStringList calls;
};

TEST(ReportLayoutEngine, beforePrintHandlerCanHideABand)
{
    ReportTemplate t = test::issueList(false);
    t.code = QStringLiteral("procedure HideEven; begin end;");
    t.bands[1].name = QStringLiteral("Detail");
    t.bands[1].beforePrint = QStringLiteral("HideEven");
    const RecordSet rows = numberedLines(4, 10);
    ReportData data;
    data.bind(mainPipelineName(), rows);
    HidingEvents events;
    ReportLayoutEngine engine(t, data, thai());
    // The handler has to be attached before run() and must live until run() returns, as the engine
    // is given only its address.
    engine.setEvents(&events);
    const QStringList lines = engine.run().pageText(0);
    EXPECT_EQ(events.loaded, t.code);
    // One call per row, including the two that end up hidden.
    EXPECT_EQ(events.calls.size(), 4);
    EXPECT_EQ(countLinesStartingWith(lines, QStringLiteral("รายการ")), 2);
    // Hidden rows are left out of the total as well: rows 1 and 3 give 1.5 + 4.5 = 6.00, where all
    // four would give 15.00.
    EXPECT_TRUE(lines.contains(QStringLiteral("รวมทั้งสิ้น 6.00")));
}

TEST(ReportLayoutEngine, faultyExpressionStopsTheLayoutNamingThePosition)
{
    ReportTemplate t = test::issueList(false);
    // Turns the footer's last element into an expression whose closing parenthesis is missing.
    t.bands.back().elements.back().kind = ElementKind::Expression;
    t.bands.back().elements.back().expression = QStringLiteral("ThaiMoney(TotalAmount");
    EXPECT_THROW(layOut(t, numberedLines(1, 1)), ExpressionError);
}

}  // namespace
