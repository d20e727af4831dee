/*
 * Fills existing databases on one server with demo data. The options and the password are gathered
 * first, then a single DemoData object fills the hospital, the unit and, if named, the portal,
 * each step over its own short connection. Closing the months comes after the first two fills and
 * works on both databases at once.
 */
#include "DemoCommand.h"

#include "AdminDatabase.h"
#include "demodata/DemoData.h"

#include "core/source/LocalSource.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace orvane::admin {

namespace {

QString environment(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable is refused like a missing one, so the demo users cannot end up with an
    // empty password by oversight.
    if (!value || !*value)
        throw std::runtime_error(std::string("set ") + name + " to the demo's password");
    return QString::fromUtf8(value);
}

// A session on one database of the server.
struct DatabaseSource {
    DatabaseSource(const MysqlParams& server, const std::string& database)
    {
        // Works on a copy, so the caller's parameters can be reused for the next database. The
        // database from the settings or --db is replaced here and plays no part.
        MysqlParams params = server;
        params.database = QString::fromStdString(database);
        session.open(params);
    }
    MysqlSession session;
    // Must stay below session, from which it is built.
    LocalSource source{session};
};

// The session lives only for the one step and is closed on return, also when the step throws.
void fill(const MysqlParams& server, const std::string& database,
          const std::function<void(DataSource&)>& step)
{
    DatabaseSource db(server, database);
    step(db.source);
}

}  // namespace

int runDemoData(const Args& input)
{
    Args args = input;
    const MysqlParams server = connectionFromSettings(args);
    const std::string hospital = takeOption(args, "hospital");
    const std::string unit = takeOption(args, "unit");
    const std::string portal = takeOption(args, "portal");
    const std::optional<qint64> scale = takeWholeNumber(args, "scale");
    const std::optional<qint64> dwPort = takeWholeNumber(args, "dw-port");
    const std::string netUser = takeOption(args, "net-user");
    expectPositional(args, 0);
    if (hospital.empty() || unit.empty())
        throw UsageError("--hospital and --unit are needed");

    demo::DemoOptions options;
    // Without --scale, 0 is passed on to DemoData.
    options.scale = int(scale.value_or(0));
    // Read before the first connection, so a missing password stops the command with nothing
    // written.
    options.userPassword = environment("ORVANE_DEMO_PASSWORD");
    options.dwPort = int(dwPort.value_or(8080));
    options.netUser = netUser.empty() ? QStringLiteral("pcu") : QString::fromStdString(netUser);
    demo::DemoData demo(options);

    fill(server, hospital, [&](DataSource& dw) { demo.fillHospital(dw); });
    fill(server, unit, [&](DataSource& his) { demo.fillUnit(his); });
    {
        // Both sessions are open together here because closeMonths takes the two sources. The
        // block closes them before the portal is filled.
        DatabaseSource dw(server, hospital);
        DatabaseSource his(server, unit);
        demo.closeMonths(dw.source, his.source);
    }
    if (!portal.empty())
        fill(server, portal, [&](DataSource& db) { demo.fillPortal(db); });
    // Printed only when every step went through, since a failure leaves by exception. The portal
    // is not mentioned even if it was filled.
    std::cout << "demo data written to " << hospital << " and " << unit << '\n';
    return 0;
}

}  // namespace orvane::admin
