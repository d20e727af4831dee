#include "SettingsCommands.h"

#include "AdminDatabase.h"

#include "core/util/ConsoleInput.h"
#include "core/util/DeploymentSettings.h"
#include "core/util/Settings.h"
#include "core/util/StoredPasswordCipher.h"

#include <QString>

#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

namespace orvane::admin {

namespace {

StoredPasswordCipher cipher()
{
    const DeploymentSettings deployment = DeploymentSettings::load();
    if (deployment.settingsKeyPhrase().isEmpty())
        throw std::runtime_error("no settings key phrase: set ORVANE_KEY_PHRASE or SETTINGS_KEY_PHRASE in " +
                                 deployment.filePath().toStdString() + " (see docs/deployment.md)");
    return StoredPasswordCipher(deployment.settingsKeyPhrase());
}

// One line of standard input, not echoed on a terminal. Secrets come this
// way rather than on the command line, which other users of the machine can
// see.
std::string readSecretLine(const char* prompt)
{
    std::optional<std::string> line = readConsoleLine(prompt, false);
    if (!line)
        throw std::runtime_error("nothing read from standard input");
    return *line;
}

// A secret never comes as an argument, which other users of the machine can
// see in the process list: "-" stands for it and it is read from stdin.
std::string secretFromStdin(const std::string& arg)
{
    if (arg != "-")
        throw std::invalid_argument("a secret is read from standard input only: give - in its place");
    return readSecretLine("secret: ");
}

}  // namespace

int runSettings(const Args& given)
{
    Args args = given;
    const bool secret = takeFlag(args, "secret");
    Settings settings(Settings::defaultFilePath());
    if (args.size() == 3 && args[0] == "get") {
        const QString stored = settings.value(argText(args[1]), argText(args[2]));
        if (!secret) {
            std::cout << stored.toStdString() << '\n';
            return 0;
        }
        // A secret is never printed here: only whether it is set.
        if (!cipher().decipher(stored))
            throw std::runtime_error("the stored value cannot be deciphered with this key phrase");
        std::cout << (stored.trimmed().isEmpty() ? "empty" : "set") << '\n';
        return 0;
    }
    if (args.size() == 4 && args[0] == "set") {
        if (secret)
            settings.setSecret(argText(args[1]), argText(args[2]), argText(secretFromStdin(args[3])),
                               cipher());
        else
            settings.setValue(argText(args[1]), argText(args[2]), argText(args[3]));
        return 0;
    }
    throw UsageError();
}

int runEncipher(const Args& args)
{
    expectPositional(args, 1);
    std::cout << cipher().encipher(argText(secretFromStdin(args[0]))).toStdString() << '\n';
    return 0;
}

int runDecipher(const Args& args)
{
    expectPositional(args, 1);
    const auto plain = cipher().decipher(argText(args[0]));
    if (!plain)
        throw std::runtime_error("the value cannot be deciphered with this key phrase");
    std::cout << plain->toStdString() << '\n';
    return 0;
}

int runToolPasscode(const Args& args)
{
    expectPositional(args, 0);
    DeploymentSettings deployment = DeploymentSettings::load();
    deployment.setToolPasscode(argText(readSecretLine("new tool passcode: ")));
    std::cerr << "tool passcode hash written to " << deployment.filePath().toStdString() << '\n';
    return 0;
}

}  // namespace orvane::admin
