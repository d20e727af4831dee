/*
 * Tests the monthly stock summary of a department: the window that computes and saves one month,
 * and the browser that lists a fiscal year's months with their lines, history, locks and printing.
 * Most tests run on a generated month of 25 items, and the last one on the demo data. Computed
 * months are stored under a code such as 25670229 together with a department, and the tests
 * compare what the browser shows with what the tables hold. In the browser the order of calls
 * matters: months are shown first, then the lines of one row, and filters are set before the lines
 * are shown.
 */
#include "../../reports/PdfText.h"
#include "../GeneratedMonth.h"
#include "AdminProcess.h"
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "TestApp.h"
#include "core/ui/GridModel.h"
#include "core/ui/RecordSetGrid.h"
#include "core/util/DeploymentSettings.h"
#include "online/MonthSummaryWriter.h"
#include "online/ui/DwSummaryCheckPointEditForm.h"
#include "online/ui/DwSummaryCheckPointForm.h"
#include "reports/PdfReportOutput.h"
#include "reports/StoredReportFile.h"
#include "reports/StoredReportPrinter.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>

using namespace orvane;

namespace {

using test::button;

// Created before main so that widgets can be built in the first test; googletest takes ownership.
testing::Environment* const kWidgets = testing::AddGlobalTestEnvironment(new test::WidgetEnvironment);

class SummaryFormsTest : public ::testing::Test {
protected:
    // The generated month is written first because the update below changes products that it
    // creates. The department of the session, 7, is also the one used in the requests and queries.
    SummaryFormsTest()
    {
        session.currentLoginName = QStringLiteral("pharm");
        session.dwConnected = true;
        session.dwDepartmentId = 7;
        test::GeneratedMonth{.items = 25}.write(dw.database(), local.database());
        // Codes are padded with zeros, so comparing them as text works: G00001 to G00009 fall
        // below G00010 and get the drug type. Those are the nine items the group filter must show
        // later. Department 8 exists so that another unit's months can be opened.
        dw.database().runSql(
            "insert into stock_department (department_id,department_name,status_active,oldcode) "
            "values (7,'รพ.สต.บ้านนา','Y','07788'),(8,'รพ.สต.ดอนแก้ว','Y','07789');"
            "insert into ds_subdrugtype values ('01',7,'ยาเม็ด');"
            "update ds_subproduct set sub_drugtype_code='01' where icode<'G00010';");
        // The settings are loaded from a path in a new temporary folder, so no settings of the
        // machine take part. The passcode set here must equal the answer scripted in the browser
        // test.
        deployment = DeploymentSettings::load(folder.filePath(QStringLiteral("orvane-deploy.ini")));
        deployment.setToolPasscode(QStringLiteral("4321"));
    }

    // Years are counted in the Buddhist era: 2567 is 2024. That is a leap year, so February's code
    // ends in its last day, 25670229.
    static MonthSummaryRequest february()
    {
        MonthSummaryRequest r;
        r.departmentId = 7;
        r.year = 2567;
        r.month = 2;
        return r;
    }

    // Links holds plain pointers to the fixture's members. The forms are locals of the tests and
    // are gone before the fixture is destroyed. A test that needs a user without admin rights
    // changes its copy before building the form.
    DwSummaryCheckPointForm::Links links()
    {
        DwSummaryCheckPointForm::Links l;
        l.dw = &dw.source();
        l.local = &local.source();
        l.session = &session;
        l.ui = &ui;
        l.deployment = &deployment;
        l.isAdmin = true;
        return l;
    }

    test::LocalDatabase dw{true};
    test::LocalDatabase local{true};
    SessionState session;
    QTemporaryDir folder;
    DeploymentSettings deployment;
    test::ScriptedUi ui;
};

}  // namespace

TEST_F(SummaryFormsTest, monthWindowComputesSavesAndClosesOrStaysForMaintenance)
{
    {
        // Without maintenance shown, recalculating saves the month and accepts the window without
        // a click. The block destroys this window before the next one opens on the same month.
        DwSummaryCheckPointEditForm form(dw.source(), local.source(), ui, session.currentLoginName, false,
                                         february(), QStringLiteral("25670229"));
        form.recalculateAndSave();
        EXPECT_EQ(QDialog::Accepted, form.result());
    }
    const qint64 saved = dw.source().sqlInteger(
        "select count(*) from ds_substock_summary_detail where substock_summary_code='25670229' and "
        "department_id=7");
    // With 25 generated items, more than 25 lines means that at least one item is kept in several
    // lots.
    EXPECT_GT(saved, 25);

    DwSummaryCheckPointEditForm form(dw.source(), local.source(), ui, session.currentLoginName, true,
                                     february(), {});
    // With maintenance shown the window stays open after recalculating, which lets the test look
    // at its grids and set the lock before saving.
    form.showMaintenance();
    form.recalculateAndSave();
    EXPECT_NE(QDialog::Accepted, form.result());
    button(form, QStringLiteral("ยกมา"))->click();
    const auto grids = form.findChildren<RecordSetGrid*>();
    // Grids are taken by their position in the widget tree. This check stops the test if one is
    // added or removed, before an index could point at the wrong grid.
    ASSERT_EQ(2, grids.size());
    EXPECT_EQ(saved, grids[0]->model()->rowCount());
    form.findChild<QCheckBox*>()->setChecked(true);
    button(form, QStringLiteral("บันทึก"))->click();
    // The flag is read from the database by code and department, so it proves that ticking the box
    // and pressing save stored the lock.
    EXPECT_EQ("Y", monthsummary::lockFlag(dw.source(), "25670229", 7));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
}

TEST_F(SummaryFormsTest, browserShowsTheFiscalYearComputesLocksAndKeepsWhoDidIt)
{
    // The browser belongs to the form, and this reference is valid only while the form lives.
    // Calls made on it and on the form work on the same months and lines.
    DwSummaryCheckPointForm form(links());
    DwSummaryCheckPoint& browser = form.browser();
    form.showYear(2567);
    RecordSet& months = browser.months();
    // Rows count the months from October: 0 is October, 4 is February and 11 is September. Row 4
    // means February in the rest of this test.
    ASSERT_EQ(12, months.rowCount());
    EXPECT_EQ("25661031", browser.codeOf(0));  // October of fiscal year 2567 is 2566's
    EXPECT_EQ("25670229", browser.codeOf(4));
    EXPECT_EQ("25670930", browser.codeOf(11));

    // February from its placeholder, through the month window (which closes by itself).
    form.selectMonth(4);
    form.compute({}, false);
    ASSERT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
    EXPECT_EQ(4, form.currentMonth());
    // The months were taken by reference before the computation, so the same record set now shows
    // February as saved.
    EXPECT_EQ("Y", months.valueAt(4, months.requireField(u"saved")).toString());
    EXPECT_GT(browser.perLot().rowCount(), 25);
    // The per-item tab has one row for each item, so its row count must equal the number of
    // distinct codes stored, while the per-lot tab may have more.
    EXPECT_EQ(dw.source().sqlInteger("select count(distinct icode) from ds_substock_summary_detail "
                                     "where substock_summary_code='25670229' and department_id=7"),
              browser.perItem().rowCount());

    // Setting a filter is followed by showLines before the rows are read. The group holds G00001
    // to G00009, hence nine items.
    browser.setGroup(QStringLiteral("ยาเม็ด"));
    browser.showLines(4);
    EXPECT_EQ(9, browser.perItem().rowCount());
    browser.setGroup(DwSummaryCheckPoint::kAll);
    browser.setOnlyEmpty(true);
    browser.showLines(4);
    // A balance below zero counts as empty too, so the check is for at most zero and not for
    // exactly zero.
    for (int r = 0; r < browser.perLot().rowCount(); ++r)
        EXPECT_LE(browser.perLot().valueAt(r, browser.perLot().requireField(u"balance")).toInt(), 0);
    // The filter stays set until it is changed, so it is taken off here for the steps that follow.
    browser.setOnlyEmpty(false);
    browser.showLines(4);

    browser.setLocked(4, true);
    EXPECT_EQ("Y", monthsummary::lockFlag(dw.source(), "25670229", 7));
    browser.showHistory(4, QStringLiteral("G00005"), 1, 0);
    // Actions are listed newest first: the lock just set stands above the earlier computation.
    // Column 1 holds the action and column 2 the login name from the session.
    ASSERT_EQ(2, browser.actions().rowCount());
    EXPECT_EQ("LOCK", browser.actions().valueAt(0, 1).toString());
    EXPECT_EQ("COMPUTE", browser.actions().valueAt(1, 1).toString());
    EXPECT_EQ("pharm", browser.actions().valueAt(0, 2).toString());
    EXPECT_EQ("H00005", browser.hisCode());  // dispensing read by the paired HIS code
    EXPECT_GT(browser.patients().rowCount(), 0);
    EXPECT_EQ(2, browser.movement().rowCount());  // January and February
    // Looks up an item that really was received in February instead of assuming one. The upper
    // bound is the first of March, exclusive, so receipts at any time on 29 February are included.
    const QString received = dw.source().sqlString(
        "select r.icode from ds_substockin s join ds_substockin_detail r on "
        "r.ds_substockin_id=s.ds_substockin_id "
        "where s.department_id=7 and s.ds_substockin_date>='2024-02-01' and "
        "s.ds_substockin_date<'2024-03-01' "
        "limit 1");
    // The last two arguments are the quantities brought forward and received. With 1 received the
    // receipts are listed; with both at 0 the same item gives none, although its receipt is still
    // in the table.
    browser.showHistory(4, received, 0, 1);
    EXPECT_GT(browser.receipts().rowCount(), 0);
    browser.showHistory(4, received, 0, 0);  // nothing brought forward or received
    EXPECT_EQ(0, browser.receipts().rowCount());

    // Another unit's month is not this unit's to unlock.
    ui.inputAnswers.push_back(QStringLiteral("4321"));
    ASSERT_TRUE(browser.showAllDepartments(deployment));
    browser.chooseDepartment(QStringLiteral("รพ.สต.ดอนแก้ว"));
    // After another department is chosen the months are shown again, so row 4 is now that
    // department's February and no longer the locked one.
    browser.showMonths(2567);
    browser.setLocked(4, false);
    // The whole list is compared, not just its last entry, so this also proves that nothing
    // earlier in the test raised a message.
    EXPECT_EQ(QStringList{DwSummaryCheckPoint::kOwnDepartmentOnly}, ui.messages);
    EXPECT_EQ("Y", monthsummary::lockFlag(dw.source(), "25670229", 7));

    // Printing stages the shown lines for this computer.
    browser.chooseDepartment(QStringLiteral("รพ.สต.บ้านนา"));
    browser.showMonths(2567);
    browser.showLines(4);
    ASSERT_TRUE(
        browser.stagePrint(QStringLiteral("PC01"), DwSummaryCheckPoint::kAll, QStringLiteral("รพ.สต.บ้านนา")));
    // The staged rows are kept by report name and computer. Those whose text names a lot must be
    // as many as the lines on the per-lot tab.
    EXPECT_EQ(
        browser.perLot().rowCount(),
        dw.source().sqlInteger("select count(*) from tempreport where reportname='DS_ORVANE_SUMMARY_REPORT' "
                               "and id='PC01' and name8 like '% Lot No:%'"));
    // The starter report prints each lot by its item and lot number.
    QFile file(QString::fromStdString(
        (test::sourceDir() / "schema/reports/CUSTOM-DS_ORVANE_SUMMARY_REPORT.report.xml").string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The layout is saved to the database first, because the printer is given the database and a
    // report name, not the file.
    reports::StoredReportFile::read(file.readAll(), file.fileName()).save(dw.source());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
    reports::PdfReportOutput output(pdf);
    // The date format is fixed to the Thai locale, so the printed text does not depend on the
    // settings of the machine.
    reports::StoredReportPrinter printer(
        dw.source(), ui, output, QDir(dir.path()),
        DateFormatSettings::fromLocale(QLocale(QLocale::Thai, QLocale::Thailand)), true, &local.source());
    // PC01 must be the name used for staging, since the rows to print are stored under it.
    ASSERT_TRUE(printer.printWithValues(DwSummaryCheckPoint::kPrintReport,
                                        {DwSummaryCheckPoint::kPrintName, QStringLiteral("PC01")}));
    const QString text = reports::test::pdfText(pdf);
    const int lot = browser.perLot().requireField(u"lot_no");
    EXPECT_TRUE(text.contains(QStringLiteral("Lot No:") + browser.perLot().valueAt(0, lot).toString()))
        << text.toStdString();
}

// The per-item tab is the per-lot tab summed by item, under each filter.
TEST_F(SummaryFormsTest, browserItemsAreTheShownLotLinesSummedByItem)
{
    // The window is a temporary that is destroyed at the end of this statement. By then the month
    // is stored, and the insert below copies lines from it.
    DwSummaryCheckPointEditForm(dw.source(), local.source(), ui, session.currentLoginName, false, february(),
                                QStringLiteral("25670229"))
        .recalculateAndSave();
    // A line of one item that holds nothing, beside its lines that hold some.
    dw.database().runSql(
        "insert into ds_substock_summary_detail (substock_summary_code,department_id,icode,"
        "ds_substockin_detail_id,lot_no,expire_date,qty_in,in_price,balance,balance_price,hosxp_over) "
        "select substock_summary_code,department_id,icode,ds_substockin_detail_id+100000,'EMPTY',"
        "'2030-01-31',3,1.5,0,0,2 from ds_substock_summary_detail "
        "where substock_summary_code='25670229' and department_id=7 and icode in ('G00003','G00012')");
    DwSummaryCheckPoint browser(dw.source(), local.source(), session, ui, true);
    browser.open();
    browser.showMonths(2567);

    // These fields must add up over an item's lots. Expiry date and hosxp_over are left out
    // because the item shows the greatest value of its lots, not a sum.
    const QStringList sums{"income",      "income_price", "qty_in",    "in_price", "hosxp_out",
                           "hosxp_price", "qty_out",      "out_price", "balance",  "balance_price"};
    // These fields describe the item itself, so each of its lot lines must carry the same value as
    // the item row.
    const QStringList kept{"name", "subdrugtype_name", "sub_drugtype_code"};
    struct Filter {
        QString search;
        bool onlyEmpty;
        QString group;
    };
    for (const Filter& filter :
         {Filter{{}, false, DwSummaryCheckPoint::kAll}, Filter{{}, true, DwSummaryCheckPoint::kAll},
          Filter{{}, false, QStringLiteral("ยาเม็ด")},
          Filter{QStringLiteral("G0001"), true, DwSummaryCheckPoint::kAll}}) {
        SCOPED_TRACE(filter.search.toStdString() + (filter.onlyEmpty ? " empty " : " ") +
                     filter.group.toStdString());
        // The browser keeps its filters between rounds, so all three are set each time, even to
        // their neutral values.
        browser.setSearch(filter.search);
        browser.setOnlyEmpty(filter.onlyEmpty);
        browser.setGroup(filter.group);
        browser.showLines(4);
        const RecordSet& lots = browser.perLot();
        const RecordSet& items = browser.perItem();
        // At least one item must have several lines under each filter; otherwise the sums would be
        // compared with single lines and prove little.
        ASSERT_GT(lots.rowCount(), items.rowCount());
        // Each item's lines follow one another in the per-lot order.
        int lot = 0;
        for (int r = 0; r < items.rowCount(); ++r) {
            const QString icode = items.valueAt(r, items.requireField(u"icode")).toString();
            std::map<QString, double> total;
            QDate expiry;
            int over = 0;
            // The position in the lots is not reset between items, so both lists are walked once,
            // side by side. If an item were missing or out of order, the walk would stop at its
            // first line and the count after the loop would fail.
            for (;
                 lot < lots.rowCount() && lots.valueAt(lot, lots.requireField(u"icode")).toString() == icode;
                 ++lot) {
                for (const QString& field : sums)
                    total[field] += lots.valueAt(lot, lots.requireField(field)).toDouble();
                // An empty QDate sorts before every valid date, so the first lot with a date
                // replaces it. For hosxp_over, lots with 0 and 2 must give 2.
                expiry = std::max(expiry, lots.valueAt(lot, lots.requireField(u"expire_date")).toDate());
                over = std::max(over, lots.valueAt(lot, lots.requireField(u"hosxp_over")).toInt());
                for (const QString& field : kept)
                    EXPECT_EQ(lots.valueAt(lot, lots.requireField(field)),
                              items.valueAt(r, items.requireField(field)))
                        << icode.toStdString() << " " << field.toStdString();
            }
            // Sums of fractions can differ in the last digits with the order of adding, so a small
            // tolerance is allowed.
            for (const QString& field : sums)
                EXPECT_NEAR(total[field], items.valueAt(r, items.requireField(field)).toDouble(), 1e-6)
                    << icode.toStdString() << " " << field.toStdString();
            EXPECT_EQ(expiry, items.valueAt(r, items.requireField(u"expire_date")).toDate())
                << icode.toStdString();
            EXPECT_EQ(over, items.valueAt(r, items.requireField(u"hosxp_over")).toInt())
                << icode.toStdString();
        }
        EXPECT_EQ(lots.rowCount(), lot);  // no line of an item the per-item tab leaves out
    }
}

TEST_F(SummaryFormsTest, aLockedMonthIsNotRecomputedWithoutAdmin)
{
    DwSummaryCheckPointForm::Links l = links();
    l.isAdmin = false;
    DwSummaryCheckPointForm form(l);
    form.browser().showMonths(2567);
    // The lock is written straight into the table, without the browser. Its column name is quoted
    // because lock is a reserved word in MySQL.
    dw.database().runSql(
        "insert into ds_substock_summary (substock_summary_code,department_id,peroid_year,"
        "peroid_month,date_summary,`lock`) values ('25670229',7,'2567','02','2024-02-29','Y')");
    // Showing the months again makes the browser pick up the row inserted since the first call.
    form.browser().showMonths(2567);
    // Both refusals return an empty result and leave one message each, which is why the list below
    // holds the same word twice.
    EXPECT_FALSE(form.browser().computation(4).has_value());
    EXPECT_FALSE(form.browser().remove(4));
    // The extra parentheses keep the macro from taking the comma inside the braces as the end of
    // its argument.
    EXPECT_EQ((QStringList{"Locked", "Locked"}), ui.messages);
}

// The two windows on the demo's data: its closed months and their lines.
TEST(SummaryFormsOnDemoTest, browserAndMonthWindowShowTheDemoMonths)
{
    test::LocalDatabase hospital(true);
    test::LocalDatabase unit(true);
    test::AdminProcess(hospital.params())
        .writeDemoData(QString::fromStdString(hospital.database().name()),
                       QString::fromStdString(unit.database().name()));
    // Takes the newest closed month from the data, so the test does not depend on which months the
    // demo has. Months are stored with two digits, so they sort correctly even as text.
    RecordSet latest = hospital.source().getDataSet(
        "select department_id, peroid_year, peroid_month from ds_substock_summary where department_id=11 "
        "order by peroid_year desc, peroid_month desc limit 1");
    ASSERT_EQ(1, latest.rowCount());

    SessionState session;
    session.currentLoginName = QStringLiteral("admin");
    session.dwDepartmentId = int(latest.valueAt(0, 0).toLongLong());
    test::ScriptedUi ui;
    QTemporaryDir folder;
    const DeploymentSettings deployment = DeploymentSettings::load(folder.filePath("orvane-deploy.ini"));
    // The form keeps pointers to these locals. They are declared before it and therefore outlive
    // it.
    DwSummaryCheckPointForm::Links links;
    links.dw = &hospital.source();
    links.local = &unit.source();
    links.session = &session;
    links.ui = &ui;
    links.deployment = &deployment;
    links.isAdmin = true;
    DwSummaryCheckPointForm form(links);
    MonthSummaryRequest request;
    request.departmentId = session.dwDepartmentId;
    request.year = latest.valueAt(0, 1).toInt();
    request.month = latest.valueAt(0, 2).toInt();
    // The browser lists fiscal years, which begin in October, so the calendar year of the month
    // has to be converted first. October 2566, for example, is listed under 2567.
    form.showYear(fiscalYear(request.year, request.month));
    int row = 0;
    // Looks for the row by its code. The limit of 12 keeps the search inside the year, and the
    // check after it tells a month not found from one in the last row.
    while (row < 12 && form.browser().codeOf(row) != request.code())
        ++row;
    ASSERT_LT(row, 12);
    form.selectMonth(row);
    // Having more than five items also guarantees that row 2, selected below, exists.
    ASSERT_GT(form.browser().perItem().rowCount(), 5);
    auto* perItem = form.findChildren<RecordSetGrid*>().at(1);
    // The row is selected in the grid, as a user would, and not through showHistory, so this also
    // tests that the selection fills the movements.
    perItem->setCurrentRow(2);
    EXPECT_GT(form.browser().movement().rowCount(), 1);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
    test::keepPicture(form, QStringLiteral("DwSummaryCheckPointForm.png"));

    DwSummaryCheckPointEditForm month(hospital.source(), unit.source(), ui, session.currentLoginName, true,
                                      request, request.code());
    // Maintenance is shown before recalculating so that the window stays open and can be pictured
    // with its results.
    month.showMaintenance();
    month.recalculateAndSave();
    month.resize(1280, 720);
    test::keepPicture(month, QStringLiteral("DwSummaryCheckPointEditForm.png"));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
}
