// Every input kept in tests/fuzz/corpus/<target>/ — the seeds, and each
// input that once crashed or hung a reader — is fed to its target again:
// the readers refuse what they cannot read and never crash. scripts/fuzz
// runs the targets under libFuzzer; this replay runs with every test.
#include "FuzzTargets.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>

#include <vector>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// The script parser is also seeded with the golden scripts of tests/script,
// read where they stand rather than copied into its corpus.
std::vector<QDir> seedFolders(const char* target)
{
    const QString source = QString::fromStdString(test::sourceDir().string());
    std::vector<QDir> folders{QDir(source + QStringLiteral("/tests/fuzz/corpus/") + QLatin1String(target))};
    if (QLatin1String(target) == QLatin1String("script_parser"))
        folders.emplace_back(source + QStringLiteral("/tests/script"), QStringLiteral("*.pas"));
    return folders;
}

}  // namespace

TEST(FuzzCorpusReplay, everyKeptInputIsReadOrRefusedWithoutACrash)
{
    int inputs = 0;
    for (const fuzz::FuzzTarget& target : fuzz::fuzzTargets()) {
        for (const QDir& folder : seedFolders(target.name)) {
            for (const QString& name : folder.entryList(QDir::Files)) {
                QFile file(folder.filePath(name));
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
                SCOPED_TRACE(std::string(target.name) + "/" + name.toStdString());
                target.feed(file.readAll());
                ++inputs;
            }
        }
    }
    EXPECT_GT(inputs, 0);
}
