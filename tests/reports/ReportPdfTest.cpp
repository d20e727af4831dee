#include "reports/ReportLayoutEngine.h"
#include "reports/ReportPipeline.h"
#include "reports/ReportRenderer.h"

#include "GuiEnvironment.h"
#include "PdfText.h"
#include "ReportFixtures.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::reports;
using test::comparable;
using test::pdfText;

namespace {

TEST(ReportPdf, issueNoteInThaiCarriesItsLinesTotalsAndPageNumbers)
{
    ReportTemplate t = test::issueList(true);
    t.bands[0].elements.push_back(
        test::field(QStringLiteral("doc_date"), 120, 60, QStringLiteral("d mmmm yyyy")));
    const RecordSet rows = test::issueLines({
        {QStringLiteral("คลังยาย่อย รพ.สต.บ้านนา"), QStringLiteral("ยาพาราเซตามอล 500 มก."), qint64(1000), 350.0,
         QDate(2024, 1, 31)},
        {QStringLiteral("คลังยาย่อย รพ.สต.บ้านนา"), QStringLiteral("ยาธาตุน้ำขาว"), qint64(12), 1234.5,
         QDate(2024, 1, 31)},
        {QStringLiteral("งานทันตกรรม"), QStringLiteral("ถุงมือยาง ไซซ์ M"), qint64(2), 160.25,
         QDate(2024, 1, 31)},
    });
    ReportData data;
    data.bind(mainPipelineName(), rows);
    const ReportLayout layout =
        ReportLayoutEngine(t, data, DateFormatSettings::fromLocale(QLocale(QLocale::Thai))).run();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("issue.pdf"));
    ReportRenderer::writePdf(layout, path);
    const QString text = comparable(pdfText(path));
    for (const char* expected : {
             "ใบเบิกจ่ายยา 31 มกราคม 2567",
             "คลังยาย่อย รพ.สต.บ้านนา",
             "ยาพาราเซตามอล 500 มก. 1,000 350.00",
             "ยาธาตุน้ำขาว 12 1,234.50",
             "รวมหน่วยงาน 1,584.50",
             "ถุงมือยาง ไซซ์ M 2 160.25",
             "รวมหน่วยงาน 160.25",
             "รวมทั้งสิ้น 1,744.75",
             "(หนึ่งพันเจ็ดร้อยสี่สิบสี่บาทเจ็ดสิบห้าสตางค์)",
             "หน้า 1/1",
         }) {
        EXPECT_TRUE(text.contains(comparable(QString::fromUtf8(expected)))) << expected << "\n--- in ---\n"
                                                                            << text.toStdString();
    }
}

}  // namespace
