/*
 * Drives the export command through its arguments, exit code, error text and output file, on a
 * database holding one hospital, one drug and one admission. Each test runs the command with a
 * path in a temporary folder, then decodes the written file and checks parts of it.
 */
#include "AdminProcess.h"
#include "LocalDatabase.h"
#include "core/util/Tis620Codec.h"
#include "exports/SksExport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace orvane;

namespace {

// orvane-admin export, on a unit's HIS with one drug and one admission.
class ExportCommandTest : public ::testing::Test {
protected:
    ExportCommandTest()
    {
        his.database().runSql(
            "insert into opdconfig (hospitalcode, hospitalname) values ('10999','รพ.สต.ทดสอบ');"
            "insert into drugitems (icode,name,istatus,generic_name,drugaccount) values "
            "('1000001','พาราเซตามอล','Y','Paracetamol','');"
            "insert into ipt (an,hn,regdate) values ('670000123','000001','2024-03-01');");
    }

    QByteArray read(const QString& name) const
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    test::LocalDatabase his{true};
    // Takes its connection parameters from the database above, so it must stay declared after it;
    // members are initialised in declaration order.
    test::AdminProcess admin{his.params()};
    QTemporaryDir folder;
};

}  // namespace

TEST_F(ExportCommandTest, writesTheClaimDocumentOfAnAdmissionWithItsSavedPpaReply)
{
    // No reply has been saved yet, so the command must fail and print the reason to its error
    // output.
    const auto refused = admin.run({"export", "claim", "670000123", "--out", folder.filePath("claim.xml")});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains(SksExport::kNeedPpa)) << refused.err.toStdString();

    his.database().runSql("insert into ds_sks_ppa values ('670000123','PPA-9','2024-03-05 11:22:33')");
    const auto done = admin.run({"export", "claim", "670000123", "--out", folder.filePath("claim.xml")});
    ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    // The claim is written in Windows-874, so its bytes are decoded before Thai text is compared.
    const QString text = tis620::decode(read("claim.xml"));
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"windows-874\"?>\r\n<CIPN>\r\n"));
    EXPECT_TRUE(text.contains("    <authorName>รพ.สต.ทดสอบ</authorName>\r\n"));
    EXPECT_TRUE(text.contains("    <AuthCode>PPA-9</AuthCode>\r\n"));
    EXPECT_TRUE(text.endsWith("?>\r\n"));
}

TEST_F(ExportCommandTest, writesTheDrugCatalogue)
{
    const auto done = admin.run({"export", "drug-catalog", "--out", folder.filePath("catalog.csv")});
    ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    // The first three bytes are the UTF-8 mark. Skipping empty parts drops the piece after the
    // last line break, leaving the header and one drug.
    const QStringList lines = QString::fromUtf8(read("catalog.csv").mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // The drug has no category, so its second field is empty, while the next two are padded with
    // blanks.
    EXPECT_TRUE(lines[1].startsWith("1000001,,      ,  ,Paracetamol,")) << lines[1].toStdString();
    EXPECT_EQ(admin.run({"export", "drug-catalog"}).exitCode, 2);  // no --out
}
