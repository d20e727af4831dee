#pragma once

#include "TestDatabase.h"
#include "core/wire/DwWire.h"
#include "online/DwEndpoint.h"

#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace orvane::test {

// A real orvane-dw on loopback, on a free port, serving a fresh test
// database: its configuration, users file and audit log live in a temporary
// folder. Started by the constructor, stopped with SIGTERM by the destructor.
class DwServerProcess {
public:
    static constexpr const char* kUser = "unit01";
    static constexpr const char* kPassword = "s3cret-ผ่าน";

    // `limits` go into the configuration's "limits" object as given; `tls`
    // (certificate and key paths) makes it serve HTTPS only; the members of
    // `extra` replace those of the configuration.
    explicit DwServerProcess(const TestDatabase& db, const nlohmann::json& limits = {},
                             const nlohmann::json& tls = {}, const nlohmann::json& extra = {})
    {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        nlohmann::json config{{"listen", {{"address", "127.0.0.1"}, {"port", 0}}},
                              {"database",
                               {{"host", db.server().host},
                                {"port", db.server().port},
                                {"user", db.server().user},
                                {"password", db.server().password},
                                {"name", db.name()}}},
                              {"users_file", "users.json"},
                              {"audit_log", "audit.log"},
                              {"limits", limits.is_null() ? nlohmann::json::object() : limits}};
        if (!tls.is_null())
            config["tls"] = tls;
        if (!extra.is_null())
            config.update(extra);
        writeFile("dw.json", config.dump(2));
        addUser(kUser, kPassword);
        process_.setProgram(program());
        process_.setArguments({QStringLiteral("--config"), path("dw.json")});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        if (!process_.waitForStarted(10000))
            throw std::runtime_error("orvane-dw did not start: " + program().toStdString());
        QByteArray out;
        while (!out.contains('\n')) {
            if (!process_.waitForReadyRead(20000))
                throw std::runtime_error("orvane-dw did not report its port");
            out += process_.readAllStandardOutput();
        }
        const QByteArray line = out.left(out.indexOf('\n'));
        port_ = line.mid(line.lastIndexOf(':') + 1).split(' ').first().toInt();
        if (port_ <= 0)
            throw std::runtime_error("unexpected first line of orvane-dw: " + line.toStdString());
    }

    ~DwServerProcess()
    {
        process_.terminate();
        if (!process_.waitForFinished(20000))
            process_.kill();
        process_.waitForFinished(5000);
    }

    int port() const { return port_; }

    // The test account's sign-in, as a client of this version sends it.
    static std::string signInBody()
    {
        return nlohmann::json{{"user", kUser}, {"password", kPassword}, {"wire", dw::kWireVersion}}.dump();
    }

    DwEndpoint endpoint(const QString& user = kUser,
                        const QString& password = QString::fromUtf8(kPassword)) const
    {
        DwEndpoint e;
        e.host = QStringLiteral("127.0.0.1");
        e.port = port_;
        e.user = user;
        e.password = password;
        return e;
    }

    // Runs `orvane-dw user add|passwd|remove` against this server's users file.
    void addUser(const QString& user, const QString& password) { editUser("add", user, password); }
    void editUser(const QString& command, const QString& user, const QString& password = {})
    {
        QProcess edit;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANE_DW_NEW_PASSWORD"), password);
        edit.setProcessEnvironment(env);
        edit.start(program(),
                   {QStringLiteral("user"), command, user, QStringLiteral("--config"), path("dw.json")});
        if (!edit.waitForFinished(30000) || edit.exitCode() != 0)
            throw std::runtime_error("orvane-dw user " + command.toStdString() +
                                     " failed: " + edit.readAllStandardError().toStdString());
    }

    QString auditLogPath() const { return path("audit.log"); }
    QString auditLog() const
    {
        QFile file(auditLogPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Ends it with SIGKILL, as a crash would.
    void kill()
    {
        process_.kill();
        process_.waitForFinished(10000);
    }

    // Sends SIGTERM and waits; the exit code.
    int stop()
    {
        signalStop();
        return waitForExit();
    }
    // Sends SIGTERM without waiting.
    void signalStop() { process_.terminate(); }
    // The exit code once it has ended by itself; -1 when it crashed or
    // had not ended within 60 s.
    int waitForExit()
    {
        if (!process_.waitForFinished(60000) || process_.exitStatus() != QProcess::NormalExit)
            return -1;
        return process_.exitCode();
    }

    static QString program()
    {
        const auto self = std::filesystem::read_symlink("/proc/self/exe");
        return QString::fromStdString((self.parent_path().parent_path() / "bin" / "orvane-dw").string());
    }

private:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    void writeFile(const char* name, const std::string& text)
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the test configuration");
        file.write(text.data(), qint64(text.size()));
    }

    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

}  // namespace orvane::test
