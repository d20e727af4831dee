/*
 * Checks the inpatient claim export from database rows to the bytes on disk. The fixture seeds one
 * admission, and a test shows it, exports it at a fixed time and compares the text, the file and
 * the messages. Showing the admission also loads or starts its PPA row, whose reply number the
 * export requires. The last test builds a claim document straight from its content, without a
 * database.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "core/util/Tis620Codec.h"
#include "exports/ClaimDocument.h"
#include "exports/SksExport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace orvane;

namespace {

// One admission with two diagnoses, an operation and three bills: two of
// them (two items, one item) to claim and a cancelled one.
class SksExportTest : public ::testing::Test {
protected:
    SksExportTest()
    {
        // Several rows exist for their edge cases. Bill 502 has no date or time, and 503 is listed
        // in rcpt_debt_cancel. Item 2000001 has no entry in ds_sks_billgroup, and the doctor's
        // licence carries a prefix and leading zeros.
        his.database().runSql(
            "insert into patient "
            "(hn,pname,fname,lname,cid,birthday,sex,marrystatus,nationality,chwpart,amppart) "
            "values ('000001','นาย','สมชาย','ใจดี','1103700012345','1980-05-17','1','2','099','40','01');"
            "insert into ipt values "
            "('670000123','000001','2024-03-01','08:30:00','2024-03-04','10:15:00','01',62.5);"
            "insert into an_stat values ('670000123','000001',3);"
            "insert into doctor values ('D01','หมอ','ว.000000012345');"
            "insert into iptdiag values ('670000123','J189','1','D01','2024-03-01 09:00:00'),"
            "('670000123','E119','2','D01','2024-03-01 09:05:00');"
            "insert into iptoprt values "
            "('670000123','9671','D01','2024-03-02','13:00:00','2024-03-02','13:45:00');"
            "insert into income values ('03','ยา','03','3.1.1'),('05','เวชภัณฑ์',null,null);"
            "insert into ds_sks_billgroup values ('03','3.1.1','1000001','','พาราเซตามอล','เม็ด',1.5,'001',"
            "'20240301','        '),('03','3.1.1','1000002','','อะม็อกซี่','แคปซูล',2.25,'001','20240301','');"
            "insert into opitemrece (hos_guid,an,icode,qty,income,finance_number) values "
            "('g1','670000123','1000001',10,'03','F001'),('g2','670000123','1000002',4,'03','F001'),"
            "('g3','670000123','2000001',3,'05','F002'),('g4','670000123','1000001',1,'03','F003');"
            "insert into rcpt_debt values (501,'D-501','670000123','F001','2024-03-04','10:00:00',45.5,0),"
            "(502,'D-502','670000123','F002',null,null,22.5,1.5),"
            "(503,'D-503','670000123','F003','2024-03-04','11:00:00',1.5,0);"
            "insert into rcpt_debt_cancel values (503,'2024-03-04');");
        session.hospitalCode = QStringLiteral("10999");
        session.hospitalName = QStringLiteral("รพ.ทดสอบ");
    }

    void savePpa(const QString& code)
    {
        // The reply time is fixed because the claim document prints it as 20240305:112233.
        his.database().runSql("insert into ds_sks_ppa values ('670000123','" + code.toStdString() +
                              "','2024-03-05 11:22:33')");
    }

    test::LocalDatabase his{true};
    SessionState session;
    test::ScriptedUi ui;
    QTemporaryDir folder;
    // Needs all the members above it, so it is declared after them. It is built before the
    // constructor body fills the session, so the hospital code and name reach the document because
    // the exporter reads the session later, at export.
    SksExport exporter{his.source(), session, ui, QDir(folder.path())};
    // A fixed clock makes both the document's effective time and the file name predictable.
    const QDateTime now{QDate(2024, 3, 6), QTime(14, 5, 9)};
};

// The last line gets its line break too, which matters because the digest covers every byte of the
// body.
QString crlf(std::initializer_list<const char*> lines)
{
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text;
}

}  // namespace

TEST_F(SksExportTest, writesTheClaimDocumentByteForByteWithTheDigestOfItsWindows874Bytes)
{
    // The reply must be saved before the admission is shown; otherwise a new row without a number
    // would be started and the export refused.
    savePpa("PPA-ทดสอบ");
    exporter.showAdmission(QStringLiteral("670000123"));
    const std::optional<QString> text = exporter.exportDocument(QStringLiteral("670000123"), now);
    ASSERT_TRUE(text);

    // Amounts are quantity times rate: 10 × 1.5 = 15 and 4 × 2.25 = 9. InvTotal is the bill's
    // stored 45.5, not the sum of 24. The item without a billing group keeps its quantity 3 but
    // has blank codes and rate. Bill numbers are padded to nine digits, a missing date leaves
    // InvDT empty, and the cancelled bill is absent. The licence is cut to 12345. Just the first
    // row of a block is indented; the following rows start at the margin.
    const QString body = crlf({
        "<?xml version=\"1.0\" encoding=\"windows-874\"?>",
        "<CIPN>",
        "  <Header>",
        "    <Docclass>IPClaim</Docclass>",
        "    <serviceEvent>ADT</serviceEvent>",
        "    <authorID>10999</authorID>",
        "    <authorName>รพ.ทดสอบ</authorName>",
        "    <DocumentRef>670000123</DocumentRef>",
        "    <effectiveTime>20240306:140509</effectiveTime>",
        "  </Header>",
        "  <ClaimAuth>",
        "    <AuthCode>PPA-ทดสอบ</AuthCode>",
        "    <AuthDT>20240305:112233</AuthDT>",
        "  </ClaimAuth>",
        "  <IPADT>670000123|000001||1103700012345|นาย|นายสมชาย ใจดี|19800517|1|2|40|01|099|20240301|08:30|"
        "20240304|10:15|3||||62.5|01||||||||||",
        "</IPADT>",
        "  <IPDxOP>",
        "    670000123|D|1|J189|12345|20240301090000|20240301090000",
        "670000123|D|2|E119|12345|20240301090500|20240301090500",
        "670000123|P|1|9671|12345|20240302130000|20240302134500",
        "  </IPDxOP>",
        "  <Invoices>",
        "    <Invoice>",
        "      <InvNumber>000000501</InvNumber>",
        "      <InvDT>20240304100000</InvDT>",
        "      <InvItems Reccount=\"2\">",
        "        670000123|20240301|03|1000001||เม็ด|10|1.5|001|15|0.00||",
        "670000123|20240301|03|1000002||แคปซูล|4|2.25|001|9|0.00||",
        "      </InvItems>",
        "      <InvTotal>45.5</InvTotal>",
        "      <InvAddDiscount>0</InvAddDiscount>",
        "    </Invoice>",
        "    <Invoice>",
        "      <InvNumber>000000502</InvNumber>",
        "      <InvDT></InvDT>",
        "      <InvItems Reccount=\"1\">",
        "        670000123|20240301|||||3||001||0.00||",
        "      </InvItems>",
        "      <InvTotal>22.5</InvTotal>",
        "      <InvAddDiscount>1.5</InvAddDiscount>",
        "    </Invoice>",
        "  </Invoices>",
        "  <CIPNCliam>",
        "     <FeeScheduleItems>F1|F2</FeeScheduleItems>",
        "     <DeductRoomBoard>##1</DeductRoomBoard>",
        "     <nonDeductRoomBoard>##2</nonDeductRoomBoard>",
        "     <DeductMedDev>##3</DeductMedDev>",
        "     <nonDeductMedDev>##4</nonDeductMedDev>",
        "  </CIPNCliam>",
        "  <CoInsurance>",
        "    <Insurance>",
        "     <InsuranceClass>##1</InsuranceClass>",
        "     <InsTotal>##2</InsTotal>",
        "     <InsRoomBoard>##3</InsRoomBoard>",
        "     <InsProfFee>##4</InsProfFee>",
        "     <InsOther>##5</InsOther>",
        "    </Insurance>",
        "  </CoInsurance>",
        "  <PatCopay>",
        "     <nonDeductRoomBoard>##1</nonDeductRoomBoard>",
        "     <nonDeductMedDev>##2</nonDeductMedDev>",
        "     <ProfFee>##3</ProfFee>",
        "     <Surcharge>##4</Surcharge>",
        "     <nonMedCare>##5</nonMedCare>",
        "  </PatCopay>",
        "  <Referral />",
        "  </CIPN>",
    });
    // MD5 of the body's Windows-874 bytes, computed outside this program.
    const QString expected = body + QStringLiteral("  <?EndNote HMAC=\"%1\"?>\r\n")
                                        .arg(QStringLiteral("427B87AD97834AEE3D8484F6556B5FBD"));
    // The closing EndNote line carries the digest, so it is added after the digested text and is
    // not part of it. As std::string, both documents are printed as readable text when they
    // differ.
    EXPECT_EQ(text->toStdString(), expected.toStdString());

    // The name is made of the hospital code, CIPN, the admission number and the export time down
    // to the second.
    const QString path = folder.filePath(QStringLiteral("10999-CIPN-670000123-20240306140509.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file must hold the same bytes the digest was taken over. Writing it in another encoding
    // or with other line breaks would leave the digest wrong for the file.
    EXPECT_EQ(bytes, tis620::encode(expected));
    // Thai comes back from the file's Windows-874 bytes as it went in.
    EXPECT_EQ(tis620::decode(bytes), expected);
    // The two comparisons above use the project's own codec for the expected side. These literal
    // bytes do not depend on it, so they would expose a wrong table.
    EXPECT_TRUE(bytes.contains("\xC3\xBE.\xB7\xB4\xCA\xCD\xBA"));  // "รพ.ทดสอบ" in Windows-874
    EXPECT_EQ(ui.messages, QStringList{SksExport::kSavedAt + path});
}

TEST_F(SksExportTest, exportWithoutAPpaReplyNumberIsRefusedAndWritesNothing)
{
    exporter.showAdmission(QStringLiteral("670000123"));  // a new PPA row, no reply number yet
    EXPECT_FALSE(exporter.exportDocument(QStringLiteral("670000123"), now));
    EXPECT_EQ(ui.messages, QStringList{SksExport::kNeedPpa});
    // An empty folder shows that the refusal comes before the file is created, not after a partial
    // write.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(SksExportTest, aNewPpaRowIsSavedAndReadBackForTheAdmission)
{
    exporter.showAdmission(QStringLiteral("670000123"));
    // The name is the title joined directly to the first name, then a space and the surname.
    EXPECT_EQ(exporter.admission().value(u"ptname").toString(), QStringLiteral("นายสมชาย ใจดี"));
    exporter.ppa().setValue(u"ppa_code", QStringLiteral("ตอบกลับ-77"));
    exporter.ppa().setValue(u"ppa_datetime", QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
    exporter.savePpa();
    EXPECT_EQ(ui.messages, QStringList{SksExport::kPpaSaved});

    // A second exporter starts with its own record sets, so the reply number it shows must have
    // been read from the database. One row also means that saving did not leave a duplicate.
    SksExport again(his.source(), session, ui, QDir(folder.path()));
    again.showAdmission(QStringLiteral("670000123"));
    ASSERT_EQ(again.ppa().rowCount(), 1);
    EXPECT_EQ(again.ppa().value(u"ppa_code").toString(), QStringLiteral("ตอบกลับ-77"));
}

TEST_F(SksExportTest, showValuesListsTheBillsNotCancelledAndTheItemsOfTheChosenOne)
{
    exporter.showValues(QStringLiteral("670000123"));
    EXPECT_EQ(exporter.ipadt().rowCount(), 1);
    // Two diagnoses and one operation share this list.
    EXPECT_EQ(exporter.ipdxop().rowCount(), 3);
    ASSERT_EQ(exporter.invoices().rowCount(), 2);
    // The argument is an index into the bills loaded by showValues, so that call must come first.
    // Row 0 is F001 with two items and row 1 is F002 with one. The second call replaces the list,
    // or the count would be 3.
    exporter.showInvoiceItems(0);
    EXPECT_EQ(exporter.items().rowCount(), 2);
    exporter.showInvoiceItems(1);
    EXPECT_EQ(exporter.items().rowCount(), 1);
}

TEST(ClaimDocumentTest, aRecordSetWithoutRowsLeavesItsElementEmpty)
{
    // Everything except the admission number and the time keeps its default, so the record sets
    // are empty and the reply has no date.
    ClaimContent content;
    content.an = QStringLiteral("1");
    content.effectiveTime = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
    const ClaimDocument document(content);
    // The two elements differ when empty: IPADT closes on the same line, while IPDxOP keeps its
    // line break and the indent meant for its first row.
    EXPECT_TRUE(document.text().contains(
        QStringLiteral("\r\n  <IPADT></IPADT>\r\n  <IPDxOP>\r\n      </IPDxOP>\r\n")));
    EXPECT_TRUE(document.text().contains(QStringLiteral("    <AuthDT></AuthDT>\r\n")));
    // An MD5 digest is 16 bytes, written as 32 hexadecimal digits.
    EXPECT_EQ(document.digest().size(), 32);
}
