#include "ScriptCommand.h"

#include "AdminDatabase.h"
#include "ConsoleUiServices.h"
#include "core/script/ScriptError.h"
#include "core/scripthost/ScriptRunner.h"
#include "core/source/LocalSource.h"
#include "core/util/DeploymentSettings.h"
#include "core/util/StoredPasswordCipher.h"
#include "online/DataCentreLookup.h"
#include "online/DwSource.h"

#include <QFile>

#include <iostream>
#include <memory>
#include <stdexcept>

namespace orvane::admin {

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// The data-centre server of the options, or the one the web service names
// for this hospital; its password from ORVANE_DW_PASSWORD when the options
// name the server (a batch run has nobody to ask).
DwEndpoint dwEndpoint(Args& args, LocalSource& local)
{
    const std::string host = takeOption(args, "dw-host");
    const std::string port = takeOption(args, "dw-port");
    const std::string user = takeOption(args, "dw-user");
    if (!host.empty()) {
        const char* password = std::getenv("ORVANE_DW_PASSWORD");
        if (port.empty() || user.empty() || !password)
            throw std::invalid_argument("--dw-host needs --dw-port, --dw-user and ORVANE_DW_PASSWORD");
        return DwEndpoint{q(host), std::stoi(port), q(user), QString::fromUtf8(password), {}};
    }
    const QString hospitalCode =
        local.sqlString(QStringLiteral("select hospitalcode from opdconfig limit 1"));
    const DataCentreAddress address =
        DataCentreLookup(DeploymentSettings::load().serviceBaseUrl()).lookup(hospitalCode);
    if (!address.usable())
        throw std::runtime_error("the web service gives no data-centre server for hospital code " +
                                 hospitalCode.toStdString());
    return DwEndpoint{address.host, address.port, address.user, address.password, {}};
}

QString readProgram(const std::string& file)
{
    QFile in(q(file));
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file + ": " + in.errorString().toStdString());
    return QString::fromUtf8(in.readAll());
}

}  // namespace

int runScript(const Args& given)
{
    Args args = given;
    const bool dw = takeFlag(args, "dw");
    MysqlSession session;
    session.open(connectionFromSettings(args));
    LocalSource local(session);
    std::unique_ptr<DwSource> remote;
    if (dw)
        remote = std::make_unique<DwSource>(dwEndpoint(args, local));
    if (args.size() != 1 || args[0].rfind("--", 0) == 0)
        throw std::invalid_argument("usage: script FILE [--dw] [--db NAME]");
    const std::string file = args[0];
    const QString program = readProgram(file);

    const QString keyPhrase = DeploymentSettings::load().settingsKeyPhrase();
    std::unique_ptr<StoredPasswordCipher> cipher;
    if (!keyPhrase.isEmpty())
        cipher = std::make_unique<StoredPasswordCipher>(keyPhrase);
    ConsoleUiServices ui;
    ScriptRunner runner(remote ? static_cast<DataSource&>(*remote) : local, ui, cipher.get());
    runner.setOutput([](const QString& line) { std::cout << line.toStdString() << std::endl; });
    try {
        runner.run(program);
    } catch (const script::ScriptSyntaxError& e) {
        for (const script::Diagnostic& d : e.diagnostics())
            std::cerr << file << ':' << d.text().toStdString() << std::endl;
        return 1;
    } catch (const script::ScriptError& e) {
        std::cerr << file << ':' << e.text().toStdString() << " (" << e.className().toStdString() << ')'
                  << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace orvane::admin
