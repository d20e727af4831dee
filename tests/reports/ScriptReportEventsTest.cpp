/*
 * Runs report handlers written as script in the template's code, through ScriptReportEvents
 * attached to a real layout engine. One test shows handlers hiding a row, changing a cell's text
 * and computing a value; the other shows that broken code ends the layout with an exception.
 * Handlers are tied to bands and elements by procedure name, and the events object is attached
 * before run().
 */
#include "reports/ReportLayoutEngine.h"
#include "reports/ReportPipeline.h"
#include "reports/ScriptReportEvents.h"

#include "GuiEnvironment.h"
#include "ReportFixtures.h"
#include "reports/ReportFunctions.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::reports;

namespace {

TEST(ScriptReportEvents, handlersInTheTemplatesCodeHideRowsAndComputeValues)
{
    ReportTemplate t = test::issueList(false);
    t.code = QStringLiteral(
        "procedure DetailBeforePrint;\n"
        "begin\n"
        "  if ReportValue('qty') = 2 then SetVisible(False);\n"
        "end;\n"
        "procedure QtyText;\n"
        "begin\n"
        "  SetText(GetText + ' ' + FieldValue('DBPipeline', 'department'));\n"
        "end;\n"
        "procedure Words;\n"
        "begin\n"
        "  SetValue('รวม ' + ThaiMoney(ReportValue('TotalAmount')));\n"
        "end;\n");
    t.bands[1].name = QStringLiteral("Detail");
    t.bands[1].beforePrint = QStringLiteral("DetailBeforePrint");
    t.bands[1].elements[1].beforePrint = QStringLiteral("QtyText");
    // The summary's third element; its handler supplies the value in place of the element's own.
    ReportElement& words = t.bands[2].elements[2];
    words.onCalculate = QStringLiteral("Words");
    const RecordSet rows =
        test::issueLines({{QStringLiteral("ห้องยา"), QStringLiteral("ก"), qint64(1), 10.0, QDate()},
                          {QStringLiteral("ห้องยา"), QStringLiteral("ข"), qint64(2), 20.0, QDate()},
                          {QStringLiteral("ห้องยา"), QStringLiteral("ค"), qint64(3), 30.0, QDate()}});
    ReportData data;
    data.bind(mainPipelineName(), rows);
    // Shared by address with both the engine and the script events, so it is declared before them
    // and outlives them.
    const StandardReportFunctions functions(DateFormatSettings::fromLocale(QLocale(QLocale::Thai)));
    ScriptReportEvents events(nullptr, &functions);
    ReportLayoutEngine engine(t, data, DateFormatSettings::fromLocale(QLocale(QLocale::Thai)));
    engine.setFunctions(&functions);
    engine.setEvents(&events);
    const QStringList lines = engine.run().pageText(0);
    // The row with quantity 2 is gone, and the department follows the quantity in the others.
    // Index 0 is the page header.
    EXPECT_EQ(lines.mid(1, 2),
              (QStringList{QStringLiteral("ก 1 ห้องยา 10.00"), QStringLiteral("ค 3 ห้องยา 30.00")}))
        << lines.join('\n').toStdString();
    // The hidden 20.00 is not counted: 10 + 30 = 40.
    EXPECT_TRUE(lines.contains(QStringLiteral("รวม สี่สิบบาท"))) << lines.join('\n').toStdString();
}

TEST(ScriptReportEvents, faultInTheCodeStopsThePrint)
{
    ReportTemplate t = test::issueList(false);
    // The call's parenthesis is never closed.
    t.code = QStringLiteral("procedure Broken;\nbegin\n  SetVisible(\nend;\n");
    t.bands[1].beforePrint = QStringLiteral("Broken");
    const RecordSet rows =
        test::issueLines({{QStringLiteral("ห้องยา"), QStringLiteral("ก"), qint64(1), 10.0, QDate()}});
    ReportData data;
    data.bind(mainPipelineName(), rows);
    ScriptReportEvents events(nullptr, nullptr);
    ReportLayoutEngine engine(t, data, DateFormatSettings::fromLocale(QLocale(QLocale::Thai)));
    engine.setEvents(&events);
    // Only run() is inside the check, so the fault has to surface there and not while the engine
    // is being set up. The type of exception is left open.
    EXPECT_ANY_THROW(engine.run());
}

}  // namespace
