/*
 * Starts the built client with an option that only prints, and expects a normal exit with code 0
 * and the program's name on standard output.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

TEST(ClientCommandLine, helpAndVersionAnswerWithoutADisplay)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well, or an offscreen platform inherited from the test run would
    // hide a need for a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    for (const char* option : {"--help", "--version"}) {
        QProcess client;
        client.setProcessEnvironment(env);
        client.start(QStringLiteral(ORVANE_BIN_DIR "/orvane"), {QString::fromLatin1(option)});
        ASSERT_TRUE(client.waitForFinished(30000)) << option;
        EXPECT_EQ(client.exitStatus(), QProcess::NormalExit) << option;
        EXPECT_EQ(client.exitCode(), 0) << option << client.readAllStandardError().toStdString();
        EXPECT_TRUE(client.readAllStandardOutput().toLower().contains("orvane")) << option;
    }
}

}  // namespace
