/*
 * Tests the citizen-number check, the workbook reader and the two register checks built on them or
 * on database tables. Sheets for the tests are made by the project's own table writer, so a fault
 * in writing can show up here as a failed read, while damaged packages are put together directly
 * with libzip. The register tests compare a sheet with the person table, and a unit's lookup
 * tables with those of the data centre, and then look at the mark columns and the UI messages.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "core/data/RecordSet.h"
#include "exports/CheckCIDFound.h"
#include "exports/PttypeCheck.h"
#include "core/data/TableFile.h"
#include "exports/ThaiCitizenId.h"
#include "exports/XlsxReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

using namespace orvane;

namespace {

// A sheet of text columns with these headers and rows, written as a workbook.
QString workbook(const QTemporaryDir& folder, const QStringList& headers, const QVector<QStringList>& rows)
{
    // Each header becomes a text field and also serves as the title of its column. A row needs one
    // value per header, in the same order. The file name is fixed, so a second call for the same
    // folder replaces the first sheet.
    std::vector<FieldDef> fields;
    QVector<TableColumn> columns;
    for (const QString& h : headers) {
        FieldDef f;
        f.name = h;
        f.size = 50;
        fields.push_back(f);
        columns.push_back({h, h});
    }
    RecordSet set(std::move(fields));
    for (const QStringList& row : rows)
        set.appendRow(std::vector<QVariant>(row.cbegin(), row.cend()), false);
    const QString path = folder.filePath(QStringLiteral("sheet.xlsx"));
    TableFile::write(path, set, columns);
    return path;
}

// A zip package holding the given parts (names and texts).
QString package(const QTemporaryDir& folder, const std::vector<std::pair<const char*, const char*>>& parts)
{
    // The name is fixed here too, so two packages cannot exist side by side in one folder.
    const QString path = folder.filePath(QStringLiteral("broken.xlsx"));
    int error = 0;
    // Truncating drops the parts of an earlier package, so the archive holds just the ones passed
    // in.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // With a last argument of 0, libzip neither copies nor frees the text. It has to stay alive
    // until zip_close, which is when the archive is written; string literals do.
    for (const auto& [name, text] : parts)
        zip_file_add(zip, name, zip_source_buffer(zip, text, strlen(text), 0), ZIP_FL_OVERWRITE);
    zip_close(zip);
    return path;
}

}  // namespace

TEST(ThaiCitizenIdTest, checksLengthDigitsAndTheCheckDigit)
{
    // The last digit is checked with weights 13 down to 2 over the first twelve. For the first
    // number the sum is 148, 148 mod 11 is 5, and 11 - 5 gives the final 6, so the same number
    // ending in 5 is refused. The third number has remainder 0, where 11 - 0 = 11 is cut to its
    // last digit, 1. The other refused inputs are too short, too long, dashed, lettered or empty.
    const struct {
        const char* number;
        bool valid;
    } cases[] = {
        {"1103700012346", true},   {"3101200456789", true},
        {"1234567890121", true},   {"1103700012345", false},  // wrong check digit
        {"110370001234", false},                              // twelve digits
        {"11037000123460", false}, {"1-1037-00012-34-6", false},
        {"110370001234x", false},  {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidThaiCitizenId(QString::fromLatin1(c.number)), c.valid) << c.number;
}

TEST(XlsxReaderTest, readsTheFirstSheetWithThaiHeadersAndNumbersWithoutExponent)
{
    QTemporaryDir folder;
    std::vector<FieldDef> fields(2);
    fields[0].name = QStringLiteral("ชื่อ");
    fields[0].size = 50;
    fields[1].name = QStringLiteral("cid");
    // Thirteen digits are enough for a general number format to switch to an exponent, and the
    // identifier would then be lost as text.
    fields[1].type = FieldType::Int64;
    RecordSet set(std::move(fields));
    set.appendRow({QStringLiteral("สมศรี"), qint64(1103700012346)}, false);
    // The null first cell must come back as an empty string in its own place. If it were dropped,
    // the number would move to column 0.
    set.appendRow({QVariant(), qint64(3101200456789)}, false);
    const QString path = folder.filePath(QStringLiteral("people.xlsx"));
    TableFile::write(
        path, set,
        {{QStringLiteral("ชื่อ"), QStringLiteral("ชื่อ")}, {QStringLiteral("cid"), QStringLiteral("cid")}});

    const SheetRows sheet = readFirstSheet(path);
    EXPECT_EQ(sheet.headers, (QStringList{QStringLiteral("ชื่อ"), QStringLiteral("cid")}));
    ASSERT_EQ(sheet.rows.size(), 2);
    EXPECT_EQ(sheet.rows[0], (QStringList{QStringLiteral("สมศรี"), QStringLiteral("1103700012346")}));
    EXPECT_EQ(sheet.rows[1], (QStringList{QString(), QStringLiteral("3101200456789")}));
}

TEST(XlsxReaderTest, aWorkbookItCannotReadIsRefusedWithAMessageNamingWhy)
{
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("notes.xlsx"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("cid\n1103700012346\n");
    // Closing flushes the text to disk before the reader opens the file.
    file.close();
    const QString missing = package(folder, {{"[Content_Types].xml", "<Types/>"}});
    const char* workbookXml =
        "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    // The target is relative to the xl folder, which is why the error further down names
    // xl/worksheets/sheet1.xml.
    const char* rels =
        "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";

    // Plain text under a workbook name and a file that does not exist give the same general
    // message. A real zip package without its workbook part gets a message naming that part.
    const struct {
        QString path;
        const char* says;
    } cases[] = {
        {text, "อ่านไฟล์ Excel ไม่ได้"},
        {folder.filePath(QStringLiteral("absent.xlsx")), "อ่านไฟล์ Excel ไม่ได้"},
        {missing, "xl/workbook.xml"},
    };
    for (const auto& c : cases) {
        try {
            readFirstSheet(c.path);
            // Reached when nothing was thrown, so a file that is read without complaint fails the
            // test.
            ADD_FAILURE() << "read " << c.path.toStdString();
        } catch (const WorkbookError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
        }
    }
    // This overwrites the package that `missing` points to, so it must come after the loop above.
    // The workbook and its relations are complete and lead the reader to the sheet, whose XML
    // breaks off inside a row.
    const QString badXml =
        package(folder, {{"xl/workbook.xml", workbookXml},
                         {"xl/_rels/workbook.xml.rels", rels},
                         {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\">"}});
    try {
        readFirstSheet(badXml);
        ADD_FAILURE() << "read a sheet that is not well-formed";
    } catch (const WorkbookError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("xl/worksheets/sheet1.xml")))
            << e.message().toStdString();
    }
}

namespace {

// Two databases stand for the unit and the data centre. In pttype, code 10 is equal on both sides,
// 20 has different names, 30 exists in the unit alone and 40 in the centre alone. The
// provis_instype rows are equal, so they must stay unmarked.
class RegisterChecksTest : public ::testing::Test {
protected:
    RegisterChecksTest()
    {
        his.database().runSql(
            "insert into person (cid,fname) values ('3101200456789','ก'),('5700990011229','ข');"
            "insert into pttype values ('10','บัตรทอง'),('20','ข้าราชการ'),('30','ประกันสังคม');"
            "insert into provis_instype values ('001','ก');");
        dw.database().runSql(
            "insert into pttype values ('10','บัตรทอง'),('20','ข้าราชการ (เบิกได้)'),('40','แรงงานต่างด้าว');"
            "insert into provis_instype values ('001','ก');");
    }

    test::LocalDatabase his{true};
    test::LocalDatabase dw{true};
    test::ScriptedUi ui;
    QTemporaryDir folder;
};

QStringList column(const RecordSet& rows, const QString& field)
{
    // A null value turns into an empty string, so an unmarked row is expected as QString().
    QStringList values;
    for (int r = 0; r < rows.rowCount(); ++r)
        values << rows.valueAt(r, rows.requireField(field)).toString();
    return values;
}

}  // namespace

TEST_F(RegisterChecksTest, findsTheNumbersThePopulationHoldsEachPressAgainAndMarksInvalidOnes)
{
    CheckCIDFound check(his.source(), ui);
    check.openFile(workbook(folder, {QStringLiteral("ชื่อ"), QStringLiteral("cid")},
                            {{QStringLiteral("ก"), QStringLiteral("1103700012346")},
                             {QStringLiteral("ข"), QStringLiteral("3101200456789")},
                             {QStringLiteral("ค"), QStringLiteral("1103700012345")}}));
    // The marks are already set when the file is opened, before any search. The first number is
    // valid but not in person, and it gets no mark either; the mark is about the number's form,
    // not about whether it was found.
    EXPECT_EQ(column(check.sheet(), CheckCIDFound::kMarkField),
              (QStringList{QString(), QString(), CheckCIDFound::kInvalid}));
    EXPECT_EQ(check.findCids(), QStringList{QStringLiteral("3101200456789")});
    // A second search returns the same number again, so a find must not use up the row or remember
    // earlier hits.
    EXPECT_EQ(check.findCids(), QStringList{QStringLiteral("3101200456789")});
}

TEST_F(RegisterChecksTest, aSheetWithoutACidColumnFindsNothing)
{
    CheckCIDFound check(his.source(), ui);
    // The value is a valid number that person holds, so the empty result can come from the header
    // alone. The row is still loaded, and the mark column still exists.
    check.openFile(workbook(folder, {QStringLiteral("เลขบัตร")}, {{QStringLiteral("3101200456789")}}));
    EXPECT_EQ(check.sheet().rowCount(), 1);
    EXPECT_TRUE(check.findCids().isEmpty());
    EXPECT_EQ(column(check.sheet(), CheckCIDFound::kMarkField), QStringList{QString()});
}

TEST_F(RegisterChecksTest, refreshMarksTheRowsThatDifferOnEitherSide)
{
    // The data centre is passed as a function returning a pointer, which lets the next test stand
    // in for a missing connection by returning null.
    PttypeCheck check(his.source(), ui, [this] { return &dw.source(); });
    check.refresh();
    EXPECT_EQ(column(check.unitPttype(), QStringLiteral("pttype")),
              (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}));
    EXPECT_EQ(column(check.unitPttype(), PttypeCheck::kMarkField),
              (QStringList{QString(), PttypeCheck::kDiffers, PttypeCheck::kOnlyHere}));
    // The third mark belongs to code 40 here and to code 30 on the unit's side. Both read as
    // existing on their own side alone.
    EXPECT_EQ(column(check.hospitalPttype(), PttypeCheck::kMarkField),
              (QStringList{QString(), PttypeCheck::kDiffers, PttypeCheck::kOnlyHere}));
    EXPECT_EQ(column(check.unitInstype(), PttypeCheck::kMarkField), QStringList{QString()});
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(RegisterChecksTest, refreshWithoutTheDataCentreStillShowsTheLocalTables)
{
    // A null source must not stop the refresh: the local tables fill, the centre's grid stays
    // empty and the user gets one message.
    PttypeCheck check(his.source(), ui, [] { return nullptr; });
    check.refresh();
    EXPECT_EQ(check.unitPttype().rowCount(), 3);
    EXPECT_EQ(check.unitInstype().rowCount(), 1);
    EXPECT_EQ(check.hospitalPttype().rowCount(), 0);
    EXPECT_EQ(ui.messages, QStringList{PttypeCheck::kNotConnected});
}
