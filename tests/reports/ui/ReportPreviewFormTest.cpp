/*
 * Lays out a three-page report in memory and pages and zooms through it in the preview window. The
 * layout engine turns 80 generated rows into a ReportLayout, which the window then shows without a
 * database. Page numbers are zero-based in the code and one-based in the label, and values outside
 * the allowed range are brought back to the nearest limit.
 */
#include "../ReportFixtures.h"
#include "TestApp.h"
#include "reports/ReportLayoutEngine.h"
#include "reports/ReportPipeline.h"
#include "reports/ui/ReportPreviewForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>

#include <gtest/gtest.h>

namespace orvane::reports {
namespace {

testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new orvane::test::WidgetEnvironment);

ReportLayout threePages()
{
    std::vector<std::vector<QVariant>> rows;
    for (int i = 1; i <= 80; ++i)
        rows.push_back({QStringLiteral("ห้องยา"), QStringLiteral("รายการ %1").arg(i), qint64(i), 1.5 * i,
                        QDate(2024, 1, 31)});
    // Must live until run() has finished, because data only refers to it. The returned layout is
    // used after both are gone.
    const RecordSet lines = test::issueLines(rows);
    ReportData data;  // refers to the rows while laying out
    data.bind(mainPipelineName(), lines);
    return ReportLayoutEngine(test::issueList(false), data,
                              DateFormatSettings::fromLocale(QLocale(QLocale::Thai, QLocale::Thailand)))
        .run();
}

// Sends the pair of events a key press brings: ShortcutOverride, by which a widget may claim the
// key for itself, and then the press.
void press(QWidget& window, int key)
{
    QKeyEvent down(QEvent::ShortcutOverride, key, Qt::NoModifier);
    QApplication::sendEvent(&window, &down);
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
}

TEST(ReportPreviewForm, pagesByButtonsAndKeysWithinTheReport)
{
    const ReportLayout layout = threePages();
    ASSERT_EQ(layout.pages.size(), 3u);
    ReportPreviewForm preview(layout);
    preview.show();
    QApplication::setActiveWindow(&preview);
    QApplication::processEvents();
    // Finds the page label by its " / " and reads it anew on each call, since its text changes
    // with the page.
    const auto pageText = [&] {
        for (QLabel* label : preview.findChildren<QLabel*>())
            if (label->text().contains(QLatin1String(" / ")))
                return label->text();
        return QString();
    };
    EXPECT_EQ(pageText(), QStringLiteral("1 / 3"));
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("ใบเบิกจ่ายยา"));  // the report's own title, not its name
    // Page 7 of three becomes the last page, index 2, and -1 becomes the first.
    preview.showPage(7);
    EXPECT_EQ(preview.page(), 2);
    preview.showPage(-1);
    EXPECT_EQ(preview.page(), 0);
    EXPECT_LE(preview.height(), preview.screen()->availableGeometry().height());

    if (QApplication::activeWindow() == &preview) {  // shortcuts need an active window
        // Starts from the first page, where showPage(-1) left the window.
        press(preview, Qt::Key_PageDown);
        EXPECT_EQ(preview.page(), 1);
        EXPECT_EQ(pageText(), QStringLiteral("2 / 3"));
        press(preview, Qt::Key_End);
        EXPECT_EQ(preview.page(), 2);
    }
    preview.setZoom(100);
    // A zoom of 100 is cut to the upper limit of 4.
    EXPECT_EQ(preview.zoom(), 4.0);
    preview.setZoom(1.0);
    orvane::test::keepPicture(preview, QStringLiteral("report-preview.png"));
}

}  // namespace
}  // namespace orvane::reports
