#include "ScriptCommand.h"

#include "AdminDatabase.h"
#include "ConsoleUiServices.h"
#include "DwCommands.h"
#include "core/script/ScriptError.h"
#include "core/scripthost/ScriptRunner.h"
#include "core/source/LocalSource.h"
#include "core/util/DeploymentSettings.h"
#include "core/util/StoredPasswordCipher.h"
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
        remote = std::make_unique<DwSource>(dataCentreEndpoint(args, local));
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
