#pragma once

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace orvane::test {

// orvane-save-worker saving one receipt step by step: the harness lets it
// pass the calls it wants and kills it before (or while) the next one.
class SaveWorkerProcess {
public:
    SaveWorkerProcess(const QProcessEnvironment& environment, qint64 documentId, int lines)
    {
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program(), {QStringLiteral("receipt"), QString::number(documentId),
                                   QString::number(lines), QStringLiteral("--step")});
        if (!process_.waitForStarted(10000))
            throw std::runtime_error("orvane-save-worker did not start");
    }
    ~SaveWorkerProcess() { kill(); }

    // The call it stopped before ("acquireLocks", "commit", ...), or "" once
    // it has ended (saved or failed).
    std::string nextStep()
    {
        for (;;) {
            if (process_.canReadLine()) {
                const std::string line = process_.readLine().trimmed().toStdString();
                if (line.rfind("STEP ", 0) == 0)
                    return line.substr(5);
                continue;
            }
            if (process_.state() == QProcess::NotRunning)
                return {};
            process_.waitForReadyRead(1000);
        }
    }
    void go()
    {
        process_.write("\n");
        process_.waitForBytesWritten(1000);
    }
    void kill()
    {
        if (process_.state() != QProcess::NotRunning) {
            ::kill(pid_t(process_.processId()), SIGKILL);
            process_.waitForFinished(10000);
        }
    }
    // Lets it go on from where it stopped and runs it to its end; its exit
    // code.
    int finish()
    {
        do
            go();
        while (!nextStep().empty());
        process_.waitForFinished(60000);
        return process_.exitCode();
    }

    static QString program()
    {
        return QString::fromStdString(
            (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" /
             "orvane-save-worker")
                .string());
    }

private:
    QProcess process_;
};

}  // namespace orvane::test
