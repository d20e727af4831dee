/*
 * Opens the client's windows against live servers and checks them on the demo data. The suite
 * setup writes the workstation settings, creates three databases, starts the data-centre server,
 * lets orvane-admin fill the databases and then starts the portal, whose address goes into the
 * deployment settings. A test then gets its own workspace, window registry and scripted UI, signed
 * in and connected, while databases and servers are shared by the suite. Messages collected by the
 * scripted UI count as failures, so the tests look at them after the windows have run.
 */
#include "ClientAssembly.h"
#include "DwServerProcess.h"
#include "LocalDatabase.h"
#include "PortalProcess.h"
#include "ScriptedUi.h"
#include "TestApp.h"
#include "core/app/LoginFlow.h"
#include "core/app/MainCommand.h"
#include "core/app/Workspace.h"
#include "core/ui/HomePanel.h"
#include "core/ui/WindowRegistry.h"
#include "online/DwHospitalRequisition.h"
#include "online/DwSubStockInList.h"
#include "online/SummaryBalance.h"
#include "online/UnitDashboard.h"
#include "online/ui/UnitDashboardPanel.h"

#include <gtest/gtest.h>

#include <climits>
#include <numeric>

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using namespace orvane;

namespace {

// Used both in the environment, for the processes started here, and in the ciphers that store the
// secrets below; the two must agree or the stored passwords cannot be deciphered.
constexpr const char* kKeyPhrase = "client windows test";
constexpr const char* kNetPassword = "demo-net";

// The client on the demo's data, as scripts/demo builds it: a hospital's
// data centre served by a real orvane-dw, a unit's HIS, the web service's
// lookup served by a real orvane-portal, the databases filled by
// orvane-admin. Built once for the suite.
class ClientWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::testApp();
        config_ = std::make_unique<QTemporaryDir>();
        // The variables are set before any process is started, because orvane-admin inherits them
        // through QProcess and needs them to find this folder instead of the user's own settings.
        qputenv("ORVANE_CONFIG_DIR", config_->path().toUtf8());
        qputenv("ORVANE_KEY_PHRASE", kKeyPhrase);
        qputenv("ORVANE_DEMO_PASSWORD", "demo");
        hospital_ = std::make_unique<test::TestDatabase>("cwdw");
        unit_ = std::make_unique<test::TestDatabase>("cwpcu");
        portalDb_ = std::make_unique<test::TestDatabase>("cwportal");

        const MysqlParams p = test::mysqlParamsOf(*unit_);
        Settings settings(settingsPath());
        settings.setValue("SECURITY", "DB_SERVER", p.host);
        settings.setValue("SECURITY", "DB_PORT", QString::number(p.port));
        settings.setValue("SECURITY", "DB_NAME", p.database);
        settings.setValue("SECURITY", "USERNAME", p.user);
        settings.setValue("SECURITY", "HIS_NAME", "HOSxP-PCU");
        // Secrets go through setSecret with the cipher, unlike the plain values above.
        settings.setSecret("SECURITY", "PASSWORD", p.password, StoredPasswordCipher(kKeyPhrase));
        // The web service names the unit's data-centre account; the password is the workstation's.
        settings.setSecret("SECURITY", "DW_PASSWORD", kNetPassword, StoredPasswordCipher(kKeyPhrase));

        const QString hospital = QString::fromStdString(hospital_->name());
        const QString unit = QString::fromStdString(unit_->name());
        const QString portal = QString::fromStdString(portalDb_->name());
        admin({"db", "apply-schema", "--his-fixture", "--data-centre", "--db", hospital});
        admin({"db", "apply-schema", "--his-fixture", "--db", unit});
        admin({"db", "apply-schema", "--portal", "--db", portal});
        // The server is started once the hospital's schema exists and before demo-data runs, since
        // demo-data is given the port that the server listens on.
        dw_ = std::make_unique<test::DwServerProcess>(*hospital_);
        // One account for each of the units 03745, 03746 and 03747, named pcu03745 and so on, all
        // with the password stored above as DW_PASSWORD.
        for (const char* code : {"03745", "03746", "03747"})
            dw_->addUser(QStringLiteral("pcu") + QLatin1String(code), QString::fromLatin1(kNetPassword));
        admin({"demo-data", "--hospital", hospital, "--unit", unit, "--portal", portal, "--dw-port",
               QString::number(dw_->port())});
        const QString reports = QString::fromStdString((test::sourceDir() / "schema/reports").string());
        // The reports are loaded into both databases, the unit's and the hospital's.
        admin({"report-load", reports, "--db", unit});
        admin({"report-load", reports, "--db", hospital});
        portalFolder_ = std::make_unique<test::TempFolder>();
        portal_ = std::make_unique<test::PortalProcess>(*portalFolder_, test::portalIni(*portalDb_));
        // Written last because the port is known only after the portal has been started. The
        // workspaces read the file later, in SetUp, through DeploymentSettings::load().
        Settings deploy(config_->filePath("orvane-deploy.ini"));
        deploy.setValue("DEPLOYMENT", "SERVICE_BASE_URL",
                        QStringLiteral("http://127.0.0.1:%1/").arg(portal_->port()));
    }

    static void TearDownTestSuite()
    {
        // Taken down in the reverse order of building: the servers go before the databases they
        // use, the portal before its folder, and the settings folder last.
        portal_.reset();
        portalFolder_.reset();
        dw_.reset();
        portalDb_.reset();
        unit_.reset();
        hospital_.reset();
        config_.reset();
    }

    static QString settingsPath() { return config_->filePath("ORVANE-WIN32.ini"); }

    static void admin(const QStringList& args)
    {
        QProcess process;
        process.start(QString::fromStdString(ORVANE_BIN_DIR) + QStringLiteral("/orvane-admin"), args);
        // The limit is five minutes, as filling the databases can be slow. The exit status is
        // tested before the exit code, since the code means nothing after a crash. Throwing stops
        // the setup at the command that failed, with its error text, rather than leaving later
        // steps to fail on half-filled data.
        if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            throw std::runtime_error("orvane-admin " + args.join(' ').toStdString() +
                                     " failed: " + process.readAllStandardError().toStdString());
    }

    // The workspace and windows of the client, signed in as the demo's
    // administrator with the data-centre session set up.
    void SetUp() override
    {
        workspace_ = std::make_unique<Workspace>(Settings(settingsPath()), DeploymentSettings::load(), ui_);
        assembleClient(*workspace_, windows_);
        LoginFlow login(workspace_->mysql(), workspace_->local(), workspace_->settings(),
                        workspace_->cipher(), workspace_->session(), ui_);
        login.open(workspace_->firstLogin());
        // A fatal assertion in SetUp keeps the test body from running, so the tests may rely on a
        // signed-in session and, after the next check, on a connected data centre.
        ASSERT_EQ(SignInResult::SignedIn, login.signIn("admin", "demo", false));
        workspace_->online()->setUp(*workspace_);
        ASSERT_TRUE(workspace_->session().dwConnected) << ui_.messages.join('\n').toStdString();
        // Drops what signing in and connecting had to say, so that a later isEmpty() judges the
        // test's own windows.
        ui_.messages.clear();
    }

    inline static std::unique_ptr<QTemporaryDir> config_;
    inline static std::unique_ptr<test::TestDatabase> hospital_;
    inline static std::unique_ptr<test::TestDatabase> unit_;
    inline static std::unique_ptr<test::TestDatabase> portalDb_;
    inline static std::unique_ptr<test::DwServerProcess> dw_;
    inline static std::unique_ptr<test::TempFolder> portalFolder_;
    inline static std::unique_ptr<test::PortalProcess> portal_;

    // Declared before workspace_, which is built with it, so that it is destroyed after the
    // workspace.
    test::ScriptedUi ui_;
    std::unique_ptr<Workspace> workspace_;
    WindowRegistry windows_;
};

}  // namespace

TEST_F(ClientWindowsTest, everyRegisteredWindowOpensThroughItsFactory)
{
    QStringList names = windows_.names();
    // Sorted so that the windows open in the same order on each run and a failure that depends on
    // the order can be repeated.
    names.sort();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ui_.messages.clear();
        QWidget* window = nullptr;
        try {
            // The factory gets no parent, so the window belongs to the test, which deletes it at
            // the end of the round.
            window = (*windows_.find(name))(*workspace_, nullptr);
        } catch (const std::exception& error) {
            // A factory that throws is recorded and the loop goes on to the next window; a null
            // window, in contrast, ends the test at the assertion below.
            ADD_FAILURE() << "opening threw: " << error.what();
            continue;
        }
        ASSERT_NE(nullptr, window) << ui_.messages.join('\n').toStdString();
        window->show();
        // Runs the show and paint events and whatever work the window has queued, so that messages
        // raised there are caught by the next check too.
        QApplication::processEvents();
        EXPECT_TRUE(ui_.messages.isEmpty()) << ui_.messages.join('\n').toStdString();
        delete window;
    }
}

TEST_F(ClientWindowsTest, dataCentreWindowsKeepWorkingAcrossReconnectsAndSignIns)
{
    // The requisition list reconnects as it opens; a data-centre window that
    // is open while the session is set up again works on the new client.
    std::unique_ptr<QWidget> list((*windows_.find("DwPrListForm"))(*workspace_, nullptr));
    ASSERT_NE(nullptr, list);
    // This window is opened before the session is set up again and stays open throughout, which is
    // the case under test.
    std::unique_ptr<QWidget> setup((*windows_.find("DWProductSubStockConfigForm"))(*workspace_, nullptr));
    ASSERT_NE(nullptr, setup);
    workspace_->online()->reconnect(*workspace_);
    workspace_->online()->setUp(*workspace_);
    // Fetched after setUp, not before, so that the query runs on the data source of the renewed
    // session.
    DataSource* dw = workspace_->dataCentre();
    ASSERT_NE(nullptr, dw);
    // The pattern matches the units 03745, 03746 and 03747; getting 3 shows that the new
    // connection really answers queries.
    EXPECT_EQ(3, dw->sqlInteger("select count(*) from stock_department where oldcode like ?", {"0374%"}));
    EXPECT_TRUE(ui_.messages.isEmpty()) << ui_.messages.join('\n').toStdString();
}

// The dashboard beside the home page counts what the windows it opens show,
// on the demo's data, and each count names a command of the main window.
TEST_F(ClientWindowsTest, unitDashboardCountsWhatItsWindowsShow)
{
    std::unique_ptr<QWidget> made((*windows_.find(HomePanel::kName))(*workspace_, nullptr));
    auto* panel = qobject_cast<UnitDashboardPanel*>(made.get());
    ASSERT_NE(nullptr, panel);
    // The counts are read after an explicit refresh, so they reflect the data as it stands now.
    panel->refresh();
    const UnitDashboard::Counts counts = panel->counts();
    DataSource& dw = *workspace_->dataCentre();
    const qint64 unit = workspace_->session().dwDepartmentId;
    const QDate today = QDate::currentDate();

    // The expected figures are worked out here from the tables instead of being written as
    // literals, so they stay right when the demo data changes.
    int belowMinimum = 0;
    const RecordSet items = dw.getDataSet(
        "select icode,item_min from ds_subproduct where department_id=? and istatus='Y' and item_min>0",
        {unit});
    // The comparison adds 1 when true. A balance equal to the minimum counts as well: with
    // item_min 10, balances of 10 and 9 are counted and 11 is not. Items with a minimum of 0 are
    // already left out by the query.
    for (int r = 0; r < items.rowCount(); ++r)
        belowMinimum +=
            latestSummaryBalance(dw, items.valueAt(r, 0).toString(), unit) <= items.valueAt(r, 1).toInt();
    EXPECT_EQ(counts[UnitDashboard::BelowMinimum], belowMinimum);

    // The issue window offers the lots of the latest summary with a balance.
    int expiring = 0;
    // The fifth column is the lot's balance, with nulls taken as 0: income 10, qty_in null,
    // hosxp_out 3 and qty_out 2 give 5. Within an item the newest period comes first, which the
    // loop below depends on.
    const RecordSet lots = dw.getDataSet(
        "select d.icode,d.expire_date,h.peroid_year,h.peroid_month,"
        "ifnull(d.income,0)+ifnull(d.qty_in,0)-ifnull(d.hosxp_out,0)-ifnull(d.qty_out,0)"
        " from ds_substock_summary_detail d join ds_substock_summary h"
        " on h.substock_summary_code=d.substock_summary_code and h.department_id=d.department_id"
        " where d.department_id=? order by d.icode,h.peroid_year desc,h.peroid_month desc",
        {unit});
    QString icode, newest;
    for (int r = 0; r < lots.rowCount(); ++r) {
        const QString period = lots.valueAt(r, 2).toString() + lots.valueAt(r, 3).toString();
        // A change of item means that this row carries the item's newest period, thanks to the
        // ordering. Lots of older periods then differ from newest and are passed over. The joined
        // year and month are compared for equality only, so 2024 and 3 may simply become "20243".
        if (lots.valueAt(r, 0).toString() != icode) {
            icode = lots.valueAt(r, 0).toString();
            newest = period;
        }
        const QDate expiry = lots.valueAt(r, 1).toDate();
        // All four conditions must hold for the lot to add 1. The limit is inclusive, so on 15
        // January a lot expiring on 15 April still counts, and there is no lower limit, so lots
        // already expired count too. A lot without a valid date does not.
        expiring += period == newest && lots.valueAt(r, 4).toInt() > 0 && expiry.isValid() &&
                    expiry <= today.addMonths(3);
    }
    EXPECT_EQ(counts[UnitDashboard::ExpiringLots], expiring);
    // The demo closes every month before this one once the 5th has passed.
    EXPECT_EQ(counts[UnitDashboard::MonthsNotClosed], today.day() > 5 ? 0 : 1);

    DwSubStockInList waiting(dw, workspace_->session(), ui_);
    waiting.open();
    EXPECT_EQ(counts[UnitDashboard::IssuesWaiting], waiting.show(today, today, true, QString()).rowCount());
    // Makes sure that the equality above was not met by two empty results.
    EXPECT_GE(counts[UnitDashboard::IssuesWaiting], 1);
    DwHospitalRequisition hospital(dw, workspace_->session(), ui_);
    hospital.showPending();
    // The pending list is narrowed to this unit's rows by department_id, since the dashboard
    // counts for one unit.
    int pending = 0;
    for (int r = 0; r < hospital.requisitions().rowCount(); ++r)
        pending += hospital.requisitions()
                       .valueAt(r, hospital.requisitions().requireField(u"department_id"))
                       .toLongLong() == unit;
    EXPECT_EQ(counts[UnitDashboard::RequisitionsWaiting], pending);

    QStringList asked;
    QObject::connect(panel, &HomePanel::commandRequested, [&asked](const QString& id) { asked << id; });
    // Relies on the kinds being numbered from 0 without gaps up to CountKinds.
    for (int i = 0; i < UnitDashboard::CountKinds; ++i) {
        const auto count = UnitDashboard::Count(i);
        EXPECT_NE(nullptr, findMainCommand(UnitDashboard::commandId(count))) << i;
        panel->countButton(count)->click();
        // The ids are recorded in the order of the clicks, so entry i belongs to button i. If a
        // click emits nothing, value() returns an empty string and the comparison fails instead of
        // reading past the end.
        EXPECT_EQ(asked.value(i), UnitDashboard::commandId(count));
    }

    UnitDashboard dashboard(dw, unit);
    const UnitDashboard::Chart chart = dashboard.dispensing(today);
    EXPECT_EQ(chart.months.size(), 12);
    // Fatal, because an empty chart would let the ordering check below pass without comparing
    // anything.
    ASSERT_FALSE(chart.items.empty());
    EXPECT_LE(chart.items.size(), 10u);
    // Starting at INT_MAX lets the first item pass. After that a total may equal the one before
    // but not exceed it: 40, 40, 12 is accepted and 12, 40 is not.
    int previous = INT_MAX;
    for (const auto& s : chart.items) {
        const int total = std::accumulate(s.perMonth.begin(), s.perMonth.end(), 0);
        EXPECT_LE(total, previous);
        previous = total;
    }
    // A fixed size keeps the picture comparable between runs, and the events are processed first
    // so that the panel is laid out and painted before it is captured.
    made->resize(480, 640);
    made->show();
    QApplication::processEvents();
    test::keepPicture(*made, "unit-dashboard.png");
    EXPECT_TRUE(ui_.messages.isEmpty()) << ui_.messages.join('\n').toStdString();
}
