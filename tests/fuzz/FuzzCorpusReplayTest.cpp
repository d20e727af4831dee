// Every input kept in tests/fuzz/corpus/<target>/ — the seeds, and each
// input that once crashed or hung a reader — is fed to its target again:
// the readers refuse what they cannot read and never crash. scripts/fuzz
// runs the targets under libFuzzer; this replay runs with every test.
#include "FuzzTargets.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace orvane;

TEST(FuzzCorpusReplay, everyKeptInputIsReadOrRefusedWithoutACrash)
{
    int inputs = 0;
    for (const fuzz::FuzzTarget& target : fuzz::fuzzTargets()) {
        const QDir folder(QString::fromStdString((test::sourceDir() / "tests" / "fuzz" / "corpus").string()) +
                          QLatin1Char('/') + QLatin1String(target.name));
        for (const QString& name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            SCOPED_TRACE(std::string(target.name) + "/" + name.toStdString());
            target.feed(file.readAll());
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0);
}
