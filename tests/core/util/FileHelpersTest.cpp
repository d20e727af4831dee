#include "core/util/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

}  // namespace

TEST(DeleteFiles, deletesTheMatchingFilesButNoFolder)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    touch(folder.filePath("HDC-param.txt"));
    touch(folder.filePath("HDC-Report.sql"));
    touch(folder.filePath("report.rtm"));
    ASSERT_TRUE(folder.mkdir("HDC-folder"));

    EXPECT_TRUE(DeleteFiles(folder.filePath("HDC-*")));
    EXPECT_EQ(QStringList({"HDC-folder", "report.rtm"}),
              folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name));
}

TEST(DeleteFiles, maskThatMatchesNothingIsFalse)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    EXPECT_FALSE(DeleteFiles(folder.filePath("*.tmp")));
    ASSERT_TRUE(folder.mkdir("only-a-folder.tmp"));
    EXPECT_FALSE(DeleteFiles(folder.filePath("*.tmp")));
}

TEST(DeleteFiles, relativeMaskIsTakenFromTheCurrentFolder)
{
    QTemporaryDir dir;
    touch(QDir(dir.path()).filePath("a.tmp"));
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const bool deleted = DeleteFiles("?.tmp");
    QDir::setCurrent(saved);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("a.tmp")));
}

TEST(GetTempFolder, isTheSystemTemporaryFolderReadyForAFileName)
{
    const QString temp = GetTempFolder();
    EXPECT_TRUE(temp.endsWith(u'/'));
    EXPECT_EQ(QDir(QDir::tempPath()).canonicalPath(), QDir(temp).canonicalPath());
}

TEST(GetSpecialFolder, namesAnAbsoluteFolderWithoutTrailingSeparator)
{
    for (SpecialFolder f : {SpecialFolder::CommonAppData, SpecialFolder::AppData, SpecialFolder::LocalAppData,
                            SpecialFolder::Documents, SpecialFolder::Desktop}) {
        const QString path = GetSpecialFolder(f);
        EXPECT_TRUE(QDir::isAbsolutePath(path)) << path.toStdString();
        EXPECT_FALSE(path.endsWith(u'/') && path.size() > 1) << path.toStdString();
    }
}

TEST(QtFileFilter, descriptionPatternPairsBecomeQtFilters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"all|*.*", "all (*.*)"},
        {"Text|*.txt;*.csv|All|*.*", "Text (*.txt *.csv);;All (*.*)"},
        {"Excel (*.xlsx)", "Excel (*.xlsx)"},  // already Qt's form
        {"", ""},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(qtFileFilter(QString::fromUtf8(given)).toStdString(), expected) << given;
}
