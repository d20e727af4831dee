/*
 * Starts orvane-admin as a child process and hands back its exit code and output. The constructor
 * writes the settings file and prepares an environment that points to it; run() gives that
 * environment to each child, and writeDemoData() is such a run with its exit code checked. The
 * settings live in a temporary folder removed with the object, so it must outlast its runs.
 */
#pragma once

#include "core/db/MysqlSession.h"
#include "core/util/Settings.h"
#include "core/util/StoredPasswordCipher.h"

#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <stdexcept>
#include <utility>

namespace orvane::test {

// Runs the built orvane-admin as a workstation would, with a settings file
// of its own naming the given database.
class AdminProcess {
public:
    explicit AdminProcess(const MysqlParams& params)
    {
        if (!config_.isValid())
            throw std::runtime_error("no temporary folder");
        const QString keyPhrase = QStringLiteral("admin-test-phrase");
        Settings settings(config_.filePath(QStringLiteral("ORVANE-WIN32.ini")));
        settings.setValue(QStringLiteral("SECURITY"), QStringLiteral("DB_SERVER"), params.host);
        settings.setValue(QStringLiteral("SECURITY"), QStringLiteral("DB_PORT"),
                          QString::number(params.port));
        settings.setValue(QStringLiteral("SECURITY"), QStringLiteral("USERNAME"), params.user);
        settings.setValue(QStringLiteral("SECURITY"), QStringLiteral("DB_NAME"), params.database);
        // Stored encrypted; the child gets the same phrase in ORVANE_KEY_PHRASE below so that it
        // can read the password back.
        settings.setSecret(QStringLiteral("SECURITY"), QStringLiteral("PASSWORD"), params.password,
                           StoredPasswordCipher(keyPhrase));
        // Starts from the test's own environment, so PATH and the like are kept; insert() replaces
        // a variable already set there.
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("ORVANE_CONFIG_DIR"), config_.path());
        env_.insert(QStringLiteral("ORVANE_KEY_PHRASE"), keyPhrase);
    }

    // Changes made through this reference apply to later runs.
    QProcessEnvironment& environment() { return env_; }

    struct Result {
        int exitCode;
        QString out;
        QString err;
    };
    Result run(const QStringList& args) const
    {
        QProcess process;
        process.setProcessEnvironment(env_);
        process.start(program(), args);
        // Waits two minutes at most; the result is also false when the program could not be
        // started. A non-zero exit code does not throw here and is left to the caller.
        if (!process.waitForFinished(120000))
            throw std::runtime_error("orvane-admin did not finish");
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    static QString program()
    {
        // Two levels up from the running test and into bin: build/tests/t leads to
        // build/bin/orvane-admin.
        return QString::fromStdString(
            (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" /
             "orvane-admin")
                .string());
    }

    // orvane-admin demo-data into two databases of this server: the
    // hospital's data centre and the unit's HIS. Throws when it fails.
    void writeDemoData(const QString& hospital, const QString& unit)
    {
        env_.insert(QStringLiteral("ORVANE_DEMO_PASSWORD"), QStringLiteral("demo"));
        const Result done = run({"demo-data", "--hospital", hospital, "--unit", unit});
        if (done.exitCode != 0)
            throw std::runtime_error("orvane-admin demo-data failed: " + done.err.toStdString());
    }

private:
    QTemporaryDir config_;
    QProcessEnvironment env_;
};

}  // namespace orvane::test
