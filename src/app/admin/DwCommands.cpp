/*
 * Finds the data-centre server and runs commands on it. The endpoint comes from the --dw-host
 * options or, without them, from the web service, which is asked with the hospital code read from
 * the local database. dw-sql and dw-serial go through endpointFor and need the local database only
 * for that lookup. CommandSources serves commands that can work on either side and always opens
 * the local session.
 */
#include "DwCommands.h"

#include "AdminDatabase.h"
#include "StatementParams.h"
#include "core/source/LocalSource.h"
#include "core/util/ConsoleInput.h"
#include "core/util/DeploymentSettings.h"
#include "online/DataCentreLookup.h"
#include "online/DwSource.h"

#include <iostream>
#include <optional>
#include <stdexcept>

namespace orvane::admin {

namespace {

QString askPassword()
{
    // A variable that is set but empty is used as it is, and no question is asked.
    if (const char* fromEnv = std::getenv("ORVANE_DW_PASSWORD"))
        return QString::fromUtf8(fromEnv);
    return argText(readConsoleLine("Data-centre password: ", false).value_or(std::string()));
}

// The server the web service names for the hospital code of the unit's own
// database.
DwEndpoint lookedUpEndpoint(DataSource& local)
{
    const QString hospitalCode =
        local.sqlString(QStringLiteral("select hospitalcode from opdconfig limit 1"));
    const DataCentreAddress address =
        DataCentreLookup(DeploymentSettings::load().serviceBaseUrl()).lookup(hospitalCode);
    if (!address.usable())
        throw std::runtime_error("the web service gives no data-centre server for hospital code " +
                                 hospitalCode.toStdString());
    return DwEndpoint{address.host, address.port, address.user, address.password, {}};
}

// The server named by the options (taken out of args), if any.
std::optional<DwEndpoint> endpointFromOptions(Args& args)
{
    // All three options are taken before any is tested, so none is left behind for
    // expectPositional. Without --dw-host the other two have no effect and the lookup decides.
    const std::string host = takeOption(args, "dw-host");
    const std::optional<qint64> port = takeWholeNumber(args, "dw-port");
    const std::string user = takeOption(args, "dw-user");
    if (host.empty())
        return std::nullopt;
    // Checked before askPassword, so nobody types a password for an incomplete command line.
    if (!port || user.empty())
        throw UsageError("--dw-host needs --dw-port and --dw-user");
    return DwEndpoint{argText(host), int(*port), argText(user), askPassword(), {}};
}

// The endpoint of the options, or of the lookup; the options are taken out of args.
DwEndpoint endpointFor(Args& args)
{
    if (auto given = endpointFromOptions(args))
        return *given;
    MysqlSession session;
    // Reached only without --dw-host. When that option is given, --db is not taken here and
    // expectPositional later refuses it as unknown.
    session.open(connectionFromSettings(args));
    LocalSource local(session);
    return lookedUpEndpoint(local);
}

}  // namespace

CommandSources::CommandSources(Args& args, bool online)
{
    const bool dw = takeFlag(args, "dw") || online;
    // Opened even for data-centre work: local() stays usable, and the lookup reads the hospital
    // code through it.
    session_.open(connectionFromSettings(args));
    // Leaves the --dw-host group in args, so "amc --department 3 --dw-host H" without --dw ends in
    // an unknown option error instead of quietly using the local database.
    if (!dw)
        return;
    auto given = endpointFromOptions(args);
    remote_ = std::make_unique<DwSource>(given ? *given : lookedUpEndpoint(local_));
}

DataSource& CommandSources::active()
{
    // The cast gives both branches the common base type, which the conditional operator cannot
    // find by itself.
    return remote_ ? static_cast<DataSource&>(*remote_) : local_;
}

int runDwSql(const Args& given)
{
    Args args = given;
    // Must precede expectPositional, because it takes the server options out of args.
    DwEndpoint endpoint = endpointFor(args);
    const SqlParams params = takeParams(args);
    expectPositional(args, 1);
    expectParamsFit(argText(args[0]), params);
    DwSource dw(endpoint);
    RecordSet rows = dw.getDataSet(argText(args[0]), params);
    // As with sql, a statement that returns no fields prints nothing and succeeds.
    if (!rows.hasFields())
        return 0;
    printRows(rows);
    return 0;
}

int runDwSerial(const Args& given)
{
    Args args = given;
    DwEndpoint endpoint = endpointFor(args);
    expectPositional(args, 1);
    DwSource dw(endpoint);
    // Drawing a key uses it up, so running the command again gives another one.
    std::cout << dw.serialNumber(argText(args[0])) << '\n';
    return 0;
}

}  // namespace orvane::admin
