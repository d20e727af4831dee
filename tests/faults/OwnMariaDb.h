#pragma once

#include "TestDatabase.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace orvane::test {

// A MariaDB server of one test's own, in a temporary folder, that the test
// may kill or stop mid-save without disturbing the private server every
// other test shares. Commits are written to the log at commit time
// (innodb_flush_log_at_trx_commit=2), so a killed server keeps every commit
// it has confirmed; only a machine crash could lose one.
class OwnMariaDb {
public:
    OwnMariaDb()
    {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        server_.host = "127.0.0.1";
        server_.port = freePort();
        server_.user = "orvane";
        server_.password = "orvane-own";
        writeConfig();
        QProcess install;
        install.start(
            QStringLiteral("mariadb-install-db"),
            {"--defaults-file=" + path("my.cnf"), "--user=" + userName(),
             QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db")});
        if (!install.waitForFinished(120000) || install.exitCode() != 0)
            throw std::runtime_error("mariadb-install-db failed: " +
                                     install.readAllStandardError().toStdString());
        start();
        MysqlHandle root = connectAs("root", "");
        const std::string grant = "CREATE USER '" + server_.user + "'@'%' IDENTIFIED BY '" +
                                  server_.password + "'; GRANT ALL PRIVILEGES ON *.* TO '" + server_.user +
                                  "'@'%';";
        if (mysql_real_query(root.get(), grant.data(), grant.size()) != 0)
            throw std::runtime_error(std::string("creating the account failed: ") + mysql_error(root.get()));
        while (mysql_next_result(root.get()) == 0) {
        }
    }
    ~OwnMariaDb() { stop(); }
    OwnMariaDb(const OwnMariaDb&) = delete;
    OwnMariaDb& operator=(const OwnMariaDb&) = delete;

    const DbServer& server() const { return server_; }

    void start()
    {
        process_.setProgram(QStringLiteral("mariadbd"));
        process_.setArguments({"--defaults-file=" + path("my.cnf"), "--user=" + userName()});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        if (!process_.waitForStarted(10000))
            throw std::runtime_error("mariadbd did not start");
        // Up once it takes a connection (crash recovery comes first).
        for (int i = 0; i < 600; ++i) {
            if (process_.state() == QProcess::NotRunning)
                throw std::runtime_error("mariadbd ended at start; see " + path("mysqld.err").toStdString());
            MysqlHandle m(mysql_init(nullptr));
            if (mysql_real_connect(m.get(), nullptr, "root", "", nullptr, 0, socket().c_str(), 0))
                return;
            QThread::msleep(100);
        }
        throw std::runtime_error("mariadbd did not take connections within a minute");
    }

    // As a crash or a power cut of the database server would end it.
    void kill()
    {
        process_.kill();
        process_.waitForFinished(30000);
    }

    // An administrator's stop: open transactions are rolled back, then it ends.
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(60000))
            kill();
    }

private:
    MysqlHandle connectAs(const char* user, const char* password) const
    {
        MysqlHandle m(mysql_init(nullptr));
        if (!mysql_real_connect(m.get(), nullptr, user, password, nullptr, 0, socket().c_str(),
                                CLIENT_MULTI_STATEMENTS))
            throw std::runtime_error(std::string("cannot connect to the test's own MariaDB: ") +
                                     mysql_error(m.get()));
        return m;
    }

    void writeConfig() const
    {
        std::ofstream cnf(path("my.cnf").toStdString());
        cnf << "[mysqld]\n"
            << "datadir=" << path("data").toStdString() << "\n"
            << "socket=" << socket() << "\n"
            << "pid-file=" << path("mysqld.pid").toStdString() << "\n"
            << "log-error=" << path("mysqld.err").toStdString() << "\n"
            << "port=" << server_.port << "\n"
            << "bind-address=127.0.0.1\n"
            << "skip-log-bin\nskip-name-resolve\n"
            << "innodb_flush_log_at_trx_commit=2\n"
            << "innodb_buffer_pool_size=64M\ninnodb_log_file_size=16M\n"
            << "max_connections=50\ntable_open_cache=200\nopen_files_limit=2048\n"
            << "character-set-server=utf8mb4\ncollation-server=utf8mb4_general_ci\n";
    }

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    std::string socket() const { return path("mysqld.sock").toStdString(); }
    static QString userName()
    {
        const passwd* entry = getpwuid(geteuid());
        return entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("root");
    }

    // A port nobody listens on now; the server binds it a moment later.
    static unsigned freePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no free port");
        ::close(s);
        return ntohs(address.sin_port);
    }

    QTemporaryDir dir_;
    DbServer server_;
    QProcess process_;
};

}  // namespace orvane::test
