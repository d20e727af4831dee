#include "core/util/DeploymentSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

class DeploymentFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedPhrase_ = qgetenv("ORVANE_KEY_PHRASE");
        qunsetenv("ORVANE_KEY_PHRASE");
    }
    void TearDown() override
    {
        if (savedPhrase_.isEmpty())
            qunsetenv("ORVANE_KEY_PHRASE");
        else
            qputenv("ORVANE_KEY_PHRASE", savedPhrase_);
    }

    QString path() const { return QDir(dir_.path()).filePath("orvane-deploy.ini"); }

    void write(const QByteArray& bytes)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir_;
    QByteArray savedPhrase_;
};

}  // namespace

TEST_F(DeploymentFile, nothingConfiguredMeansNoKeyPhraseAndNoPasscode)
{
    const DeploymentSettings settings = DeploymentSettings::load(path());
    EXPECT_TRUE(settings.settingsKeyPhrase().isEmpty());
    EXPECT_FALSE(settings.hasToolPasscode());
    EXPECT_FALSE(settings.toolPasscodeMatches(QString()));
    EXPECT_FALSE(settings.toolPasscodeMatches("anything"));
    EXPECT_FALSE(settings.serviceBaseUrl().isEmpty());
    EXPECT_FALSE(settings.updaterFileName().isEmpty());
}

TEST_F(DeploymentFile, valuesComeFromTheFileAndTheKeyPhraseFromTheEnvironmentFirst)
{
    write(
        "[DEPLOYMENT]\nSETTINGS_KEY_PHRASE=phrase in file\nSERVICE_BASE_URL=https://maker.example/orvane\n"
        "UPDATER_FILE=ORVANE-Update.exe\n");
    DeploymentSettings settings = DeploymentSettings::load(path());
    EXPECT_EQ("phrase in file", settings.settingsKeyPhrase().toStdString());
    EXPECT_EQ("https://maker.example/orvane/", settings.serviceBaseUrl().toStdString());
    EXPECT_EQ("ORVANE-Update.exe", settings.updaterFileName().toStdString());

    qputenv("ORVANE_KEY_PHRASE", "phrase from environment");
    settings = DeploymentSettings::load(path());
    EXPECT_EQ("phrase from environment", settings.settingsKeyPhrase().toStdString());
}

TEST_F(DeploymentFile, toolPasscodeIsKeptOnlyAsAHashAndUnlocksOnlyItself)
{
    write("[DEPLOYMENT]\nSERVICE_BASE_URL=https://maker.example/\n");
    DeploymentSettings settings = DeploymentSettings::load(path());
    settings.setToolPasscode(QString::fromUtf8("รหัส-1234"));

    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_FALSE(stored.contains("1234"));
    EXPECT_TRUE(stored.contains("TOOL_PASSCODE_HASH=$argon2id$"));
    EXPECT_TRUE(stored.contains("SERVICE_BASE_URL=https://maker.example/"));

    const DeploymentSettings reread = DeploymentSettings::load(path());
    EXPECT_TRUE(reread.hasToolPasscode());
    EXPECT_TRUE(reread.toolPasscodeMatches(QString::fromUtf8("รหัส-1234")));
    EXPECT_FALSE(reread.toolPasscodeMatches("1234"));
    EXPECT_FALSE(reread.toolPasscodeMatches(QString()));
}

TEST_F(DeploymentFile, brokenPasscodeHashUnlocksNothing)
{
    write("[DEPLOYMENT]\nTOOL_PASSCODE_HASH=plain-text-passcode\n");
    const DeploymentSettings settings = DeploymentSettings::load(path());
    EXPECT_FALSE(settings.toolPasscodeMatches("plain-text-passcode"));
}

TEST_F(DeploymentFile, atStartAFileThatCannotBeReadCountsAsMissingAndSaysWhy)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("orvane-deploy.ini"));  // unreadable even for root
    EXPECT_THROW(DeploymentSettings::load(path()), std::runtime_error);
    QString failure;
    const DeploymentSettings settings = DeploymentSettings::loadForStart(failure, path());
    EXPECT_TRUE(failure.contains(path())) << failure.toStdString();
    EXPECT_FALSE(settings.hasToolPasscode());
    EXPECT_EQ(DeploymentSettings::load(QDir(dir_.path()).filePath("none.ini")).serviceBaseUrl(),
              settings.serviceBaseUrl());

    ASSERT_TRUE(QDir(dir_.path()).rmdir("orvane-deploy.ini"));
    write("[DEPLOYMENT]\nUPDATER_FILE=Update.exe\n");
    EXPECT_EQ("Update.exe",
              DeploymentSettings::loadForStart(failure, path()).updaterFileName().toStdString());
    EXPECT_TRUE(failure.isEmpty());
}
