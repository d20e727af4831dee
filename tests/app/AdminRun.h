#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace orvane::test {

// Runs the real orvane-admin of this build on a settings folder of the
// test's own; `input` goes to its standard input.
struct Admin {
    QTemporaryDir dir;
    int exitCode = -1;
    QString out;
    QString err;

    void run(const QStringList& args, const QByteArray& input = {})
    {
        const auto self = std::filesystem::read_symlink("/proc/self/exe");
        QProcess admin;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVANE_CONFIG_DIR", dir.path());
        env.insert("ORVANE_KEY_PHRASE", "admin secrets test");
        admin.setProcessEnvironment(env);
        admin.start(
            QString::fromStdString((self.parent_path().parent_path() / "bin" / "orvane-admin").string()),
            args);
        ASSERT_TRUE(admin.waitForStarted(10000));
        admin.write(input);
        admin.closeWriteChannel();
        ASSERT_TRUE(admin.waitForFinished(30000));
        exitCode = admin.exitCode();
        out = QString::fromUtf8(admin.readAllStandardOutput()).trimmed();
        err = QString::fromUtf8(admin.readAllStandardError());
    }
};

}  // namespace orvane::test
