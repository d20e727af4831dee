/*
 * Shows the report list and the print window on a database filled with the starter reports and one
 * extra report. The list is filtered by name text and by module, and the online variant offers and
 * lists the sub-stock module only. The print window gets its rows from StoredReportPrinter, which
 * reads the parameter entries stored with the report. The database is created once for the suite
 * and the tests only read from it, so the row counts can be fixed numbers.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "TestApp.h"
#include "reports/ParameterEntry.h"
#include "reports/PdfReportOutput.h"
#include "reports/ReportError.h"
#include "reports/StoredReportFile.h"
#include "reports/StoredReportPrinter.h"
#include "reports/ui/ReportForm.h"
#include "reports/ui/ReportPrintForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace orvane::reports {
namespace {

testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new test::WidgetEnvironment);

// Reads the names in the order displayed, so comparisons with it check sorting as well as
// filtering.
QStringList names(ReportList& list)
{
    QStringList out;
    for (int row = 0; row < list.reports().rowCount(); ++row)
        out << list.nameAt(row);
    return out;
}

QStringList items(const QComboBox& box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

class ReportFormTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = std::make_unique<orvane::test::LocalDatabase>(true);
        for (const StoredReport& r :
             StoredReportFile::readFolder(QStringLiteral(ORVANE_SOURCE_DIR "/schema/reports")))
            r.save(db_->source());
        // Added so that the large-store module holds a second report besides the starter one; the
        // online list must leave it out.
        StoredReport hospital;
        hospital.name = QStringLiteral("CUSTOM-DS-HOSPITAL-RECEIPTS");
        hospital.module = QStringLiteral("คลังใหญ่");
        hospital.sqltext = QStringLiteral("select 1 as cc");
        hospital.save(db_->source());
    }
    static void TearDownTestSuite() { db_.reset(); }

    inline static std::unique_ptr<orvane::test::LocalDatabase> db_;
};

TEST_F(ReportFormTest, localListFindsReportsByNameAndModule)
{
    orvane::test::ScriptedUi ui;
    ReportForm form(db_->source(), ui, false);
    form.show();
    auto* search = form.findChild<QLineEdit*>(QStringLiteral("searchText"));
    // Widgets are looked up by object name, so renaming them in the form makes these lookups
    // return null and the assertion below stop the test.
    auto* module = form.findChild<QComboBox*>(QStringLiteral("module"));
    ASSERT_TRUE(search && module);
    // The empty first choice means no module filter.
    EXPECT_EQ(items(*module), (QStringList{QString(), QStringLiteral("คลังย่อย"), QStringLiteral("คลังใหญ่")}));
    // The list is filled on opening, before any search: 13 sub-stock reports and 2 of the large
    // store.
    EXPECT_EQ(form.list().reports().rowCount(), 15);
    orvane::test::keepPicture(form, QStringLiteral("report-form.png"));

    // The blanks around the text must be ignored, as no report name contains them.
    search->setText(QStringLiteral(" ORVANE "));
    form.search();
    EXPECT_EQ(
        names(form.list()),
        (QStringList{QStringLiteral("CUSTOM-ORVANE1-RECEIPTS"), QStringLiteral("CUSTOM-ORVANE2-DISPENSING"),
                     QStringLiteral("CUSTOM-ORVANE3-STOCKCARD"), QStringLiteral("CUSTOM-ORVANE4-RECEIPT")}));

    // Choosing a module searches again at once.
    search->clear();
    // The search text was cleared first, because both filters apply together and ORVANE would have
    // hidden these two reports.
    module->setCurrentText(QStringLiteral("คลังใหญ่"));
    EXPECT_EQ(names(form.list()), (QStringList{QStringLiteral("CUSTOM-DS-HOSPITAL-RECEIPTS"),
                                               QStringLiteral("CUSTOM-STOCK-OUT")}));
}

TEST_F(ReportFormTest, onlineListKeepsToTheSubStockModule)
{
    orvane::test::ScriptedUi ui;
    ReportForm form(db_->source(), ui, true);
    auto* module = form.findChild<QComboBox*>(QStringLiteral("module"));
    EXPECT_EQ(items(*module), (QStringList{QString(), QStringLiteral("คลังย่อย")}));
    // Even with the empty choice selected the 2 large-store reports are missing, 15 - 2 = 13, so
    // the restriction does not depend on the combo box.
    EXPECT_EQ(form.list().reports().rowCount(), 13);
    // This text is not among the choices, and a combo box that cannot be edited ignores such a
    // call; the list stays as it was.
    module->setCurrentText(QStringLiteral("คลังใหญ่"));
    EXPECT_FALSE(names(form.list()).contains(QStringLiteral("CUSTOM-DS-HOSPITAL-RECEIPTS")));
    EXPECT_EQ(form.list().reports().rowCount(), 13);
}

TEST_F(ReportFormTest, printWindowListsTheEntriesOfTheReport)
{
    orvane::test::ScriptedUi ui;
    QTemporaryDir work;
    // Declared before the printer and the form, which use it in turn, so that it outlives both.
    PdfReportOutput output(work.filePath(QStringLiteral("out.pdf")));
    StoredReportPrinter printer(db_->source(), ui, output, QDir(work.path()), DateFormatSettings::system());
    ReportPrintForm form(printer, false);
    form.prepareReport(QStringLiteral("CUSTOM-ORVANE2-DISPENSING"));
    const auto* view = form.findChild<QTreeWidget*>();
    ASSERT_TRUE(view);
    // The expected rows are parsed again from the stored text, which keeps the test valid when the
    // starter report's entries change.
    const auto entries = ParameterEntry::parse(
        StoredReport::load(db_->source(), QStringLiteral("CUSTOM-ORVANE2-DISPENSING"))->sqlparam);
    ASSERT_EQ(view->topLevelItemCount(), int(entries.size()));
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        // Column 1 holds the start-length position and column 2 the value, in entry order.
        EXPECT_EQ(view->topLevelItem(i)->text(1), entries[std::size_t(i)].position);
        EXPECT_EQ(view->topLevelItem(i)->text(2), entries[std::size_t(i)].value);
    }
    orvane::test::keepPicture(form, QStringLiteral("report-print-form.png"));
    // Preparing an unknown report raises an error here, whereas printWithValues on the printer
    // shows a message and returns false.
    EXPECT_THROW(form.prepareReport(QStringLiteral("CUSTOM-NONE")), ReportError);
}

}  // namespace
}  // namespace orvane::reports
