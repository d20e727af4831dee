/*
 * Drives the report designer's editor without a window, against a local database and a scripted
 * user interface. A test usually stores or adds a report, chooses it, changes its SQL, parameters
 * or design, then checks the reporttemplate rows and the messages or questions that were raised.
 * Design changes stay in the editor's document until save writes them, and parameters must be
 * marked before a design can begin. Answers to questions and file dialogs are queued in the
 * interface before the call that needs them.
 */
#include "GuiEnvironment.h"
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "core/data/RecordSetFile.h"
#include "reports/ReportDesignerEditor.h"
#include "reports/StoredReport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::reports {
namespace {

class ReportDesignerEditorTest : public testing::Test {
protected:
    // The members are built before this body runs, so the database is open here. Emptying the
    // table gives each test a known start, which the row counts and searches rely on.
    ReportDesignerEditorTest() { db.source().getDataSet(QStringLiteral("delete from reporttemplate")); }

    // The editor works on the fixture's database, interface and folders, so a second editor made
    // in the same test sees the same rows and messages. Exported files go below the client folder.
    ReportDesignerEditor editor(bool online = false)
    {
        return ReportDesignerEditor(db.source(), ui, QDir(client.path()), QDir(work.path()), online);
    }

    int rows(const QString& name)
    {
        return int(db.source().sqlInteger(
            QStringLiteral("select count(*) from reporttemplate where name = ?"), {name}));
    }

    orvane::test::LocalDatabase db{true};
    orvane::test::ScriptedUi ui;
    QTemporaryDir client;
    QTemporaryDir work;
};

// typed() drops the entry that came with the new report. Marking start 7, length 1 must then
// rebuild exactly the same text, its value 1 being taken from the marked characters.
TEST_F(ReportDesignerEditorTest, MarkingTheOneOfANewReportGivesItsStoredEntry)
{
    ReportDesignerEditor e = editor();
    ASSERT_TRUE(e.add(QStringLiteral("TEST")));
    e.choose(QStringLiteral("CUSTOM-TEST"));
    EXPECT_EQ(e.sqlText(), QStringLiteral("select 1 as cc"));
    EXPECT_EQ(e.sqlparam(), QStringLiteral("String^7-1^1"));

    e.typed();
    ASSERT_TRUE(e.parameters().empty());
    e.addParameter(7, 1);
    EXPECT_EQ(e.sqlparam(), QStringLiteral("String^7-1^1"));
    // The extra parentheses keep the commas of the expected value from splitting the macro's
    // arguments.
    EXPECT_EQ((e.parameterRanges()), (std::vector<std::pair<int, int>>{{7, 1}}));
}

// Positions are offsets into the SQL text, so an edit can leave them pointing at other characters,
// and typing clears the whole list. Deleting index 0 leaves the entry for the 2 at offset 38 with
// its position unchanged.
TEST_F(ReportDesignerEditorTest, TypingEmptiesTheParameterListAndDeleteRemovesOneEntry)
{
    ReportDesignerEditor e = editor();
    e.setSqlText(QStringLiteral("select * from t where a = 'x' and b = 2"));
    e.addParameter(27, 1);
    e.addParameter(38, 1);
    e.deleteParameter(0);
    EXPECT_EQ(e.sqlparam(), QStringLiteral("String^38-1^2"));
    e.typed();
    EXPECT_TRUE(e.parameters().empty());
    EXPECT_EQ(e.sqlparam(), QString());
}

TEST_F(ReportDesignerEditorTest, CaretTextCountsLinesAndColumnsFromOne)
{
    ReportDesignerEditor e = editor();
    e.setSqlText(QStringLiteral("select 1\nfrom dual"));
    EXPECT_EQ(e.caretText(0), QStringLiteral("Line:   1   Col:   1"));
    EXPECT_EQ(e.caretText(11), QStringLiteral("Line:   2   Col:   3"));
}

// A name made of spaces counts as no name: nothing is added and a single message is shown.
TEST_F(ReportDesignerEditorTest, AddingWithoutANameAsksForOne)
{
    ReportDesignerEditor e = editor();
    EXPECT_FALSE(e.add(QStringLiteral("  ")));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("กรุณาระบุชื่อรายงาน")});
}

TEST_F(ReportDesignerEditorTest, SearchFollowsAllAndModule)
{
    StoredReport{QStringLiteral("CUSTOM-A1"), {}, QStringLiteral("select 1"), {}, {}, {},
                 QStringLiteral("คลัง")}
        .save(db.source());
    StoredReport{QStringLiteral("CUSTOM-B1"), {}, QStringLiteral("select 1"), {}, {}, {},
                 QStringLiteral("อื่น")}
        .save(db.source());
    StoredReport{QStringLiteral("XA1"), {}, QStringLiteral("select 1"), {}, {}, {}, {}}.save(db.source());
    ReportDesignerEditor e = editor();
    EXPECT_EQ(e.modules(), (QStringList{QStringLiteral("คลัง"), QStringLiteral("อื่น")}));

    // Without all, just the names with the CUSTOM- prefix are found, so "A" misses XA1 and gives
    // 1, and a blank text gives 2. With all, "A1" finds CUSTOM-A1 and XA1. Text and module must
    // both match: "A" in the module of CUSTOM-B1 gives 0 even with all set.
    struct Case {
        QString text;
        QString module;
        bool all;
        int found;
    };
    for (const Case& c :
         {Case{"A", {}, false, 1}, Case{" ", {}, false, 2}, Case{"A1", {}, true, 2},
          Case{"", QStringLiteral("อื่น"), false, 1}, Case{"A", QStringLiteral("อื่น"), true, 0}}) {
        EXPECT_EQ(e.search(c.text, c.module, c.all).rowCount(), c.found) << c.text.toStdString();
    }
    ReportDesignerEditor online = editor(true);
    // An online editor finds XA1 as well, though all is not passed.
    EXPECT_EQ(online.search(QStringLiteral("A1")).rowCount(), 2);
}

TEST_F(ReportDesignerEditorTest, DesignNeedsParametersThenSaveUnderANewNameAddsACopy)
{
    ReportDesignerEditor e = editor();
    ASSERT_TRUE(e.add(QStringLiteral("FIRST")));
    e.choose(QStringLiteral("CUSTOM-FIRST"));
    // Clears the parameter that came with the new report, so that beginDesign has a reason to
    // refuse.
    e.typed();
    ASSERT_FALSE(e.beginDesign());
    EXPECT_EQ(ui.messages.last(), QStringLiteral("You must assign parameter !"));

    e.addParameter(7, 1);
    ASSERT_TRUE(e.beginDesign());
    // The design gets the rows of the report's own query; "select 1 as cc" gives one.
    EXPECT_EQ(e.designRows().rowCount(), 1);
    ReportElement label;
    label.text = QStringLiteral("รายงานทดสอบ");
    label.width = 60;
    label.height = 8;
    e.document().addElement(0, label);
    // Ends the design and enables saving, but stores nothing yet; the message asks the user to
    // press Save.
    e.finishDesign();
    EXPECT_TRUE(e.saveEnabled());
    EXPECT_EQ(ui.messages.last(), QStringLiteral("กรุณากด Save เพื่อบันทึก"));

    // The new name is not in the table, so save adds a row without asking. CUSTOM-FIRST keeps its
    // row and its empty template, which shows that the design went to the copy alone.
    e.setFileName(QStringLiteral("CUSTOM-SECOND"));
    e.setModule(QStringLiteral("คลัง"));
    ASSERT_TRUE(e.save());
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("CUSTOM-FIRST")), 1);
    const auto first = StoredReport::load(db.source(), QStringLiteral("CUSTOM-FIRST"));
    EXPECT_TRUE(first->templateText.isEmpty());
    const auto second = StoredReport::load(db.source(), QStringLiteral("CUSTOM-SECOND"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->sqltext, QStringLiteral("select 1 as cc"));
    EXPECT_EQ(second->sqlparam, QStringLiteral("String^7-1^1"));
    EXPECT_EQ(second->module, QStringLiteral("คลัง"));
    // Compares the parsed reports, so the test does not depend on how the template text is laid
    // out.
    EXPECT_EQ(TemplateDocument::load(second->templateText).report(), e.document().report());
}

TEST_F(ReportDesignerEditorTest, SavingOverAnExistingReportAsksAndCancelLeavesItAlone)
{
    ReportDesignerEditor e = editor();
    ASSERT_TRUE(e.add(QStringLiteral("SAME")));
    e.choose(QStringLiteral("CUSTOM-SAME"));
    ASSERT_TRUE(e.beginDesign());
    e.document().addElement(1, ReportElement{});
    e.finishDesign();

    // The answer no makes save return false, and the stored template must still be empty. The
    // design stays in the editor, so the second save below can store it without a new beginDesign.
    ui.confirmAnswers = {false};
    EXPECT_FALSE(e.save());
    EXPECT_EQ(ui.questions, QStringList{QStringLiteral("พบรายงานเดิมในระบบ-แน่ใจที่จะบันทึกซ้ำหรือไม่?")});
    EXPECT_TRUE(StoredReport::load(db.source(), QStringLiteral("CUSTOM-SAME"))->templateText.isEmpty());

    ui.confirmAnswers = {true};
    EXPECT_TRUE(e.save());
    // The confirmed save replaces the row and does not add a second one of the same name.
    EXPECT_EQ(rows(QStringLiteral("CUSTOM-SAME")), 1);
    EXPECT_FALSE(StoredReport::load(db.source(), QStringLiteral("CUSTOM-SAME"))->templateText.isEmpty());
}

// The report starts with a module and no template. Saving online replaces the report but must keep
// the stored module, even though the editor was given another one.
TEST_F(ReportDesignerEditorTest, OnlineSaveLeavesTheModuleUnstored)
{
    StoredReport{QStringLiteral("CUSTOM-DS-X"),  {}, QStringLiteral("select 1 as cc"),
                 QStringLiteral("String^7-1^1"), {}, {},
                 QStringLiteral("เดิม")}
        .save(db.source());
    ReportDesignerEditor e = editor(true);
    e.choose(QStringLiteral("CUSTOM-DS-X"));
    ASSERT_TRUE(e.beginDesign());
    e.finishDesign();
    e.setModule(QStringLiteral("ใหม่"));
    ui.confirmAnswers = {true};
    ASSERT_TRUE(e.save());
    EXPECT_EQ(StoredReport::load(db.source(), QStringLiteral("CUSTOM-DS-X"))->module, QStringLiteral("เดิม"));
}

TEST_F(ReportDesignerEditorTest, ExportThenDeleteThenImportGivesTheSameRow)
{
    StoredReport original{QStringLiteral("CUSTOM-EXP"),
                          ReportDesignerEditor::blankTemplate("CUSTOM-EXP").name.toUtf8(),
                          QStringLiteral("select 1 as cc"),
                          QStringLiteral("String^7-1^1"),
                          {},
                          {},
                          {}};
    // Replaces the placeholder text given above with a complete saved template, so that the export
    // has real content to carry through the round trip.
    original.templateText = TemplateDocument(ReportDesignerEditor::blankTemplate("CUSTOM-EXP")).save();
    original.save(db.source());
    ReportDesignerEditor e = editor();
    e.choose(original.name);
    const QString path = e.exportChosen();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/report/Export-CUSTOM-EXP.cds")));
    EXPECT_EQ(ui.messages.last(), QStringLiteral("Save to file :") + QDir::toNativeSeparators(path));

    ui.confirmAnswers = {true};
    ASSERT_TRUE(e.removeChosen());
    EXPECT_EQ(ui.questions.last(), QStringLiteral("แน่ใจที่จะลบรายงานนี้หรือไม่?"));
    // The row has to be gone before the import, or the comparisons below could pass on the old
    // row.
    EXPECT_EQ(rows(original.name), 0);

    ui.fileAnswers = {path};
    ASSERT_TRUE(e.importFile());
    const auto back = StoredReport::load(db.source(), original.name);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->templateText, original.templateText);
    EXPECT_EQ(back->sqltext, original.sqltext);
    EXPECT_EQ(back->sqlparam, original.sqlparam);
}

// The report name contains slashes and parent-folder steps. The exported file must still lie
// directly in the report folder; just the folder is compared, so the file name chosen for such a
// report is left open.
TEST_F(ReportDesignerEditorTest, ExportNamesStayInsideTheReportFolder)
{
    StoredReport{QStringLiteral("CUSTOM-../../x"), {}, QStringLiteral("select 1"), {}, {}, {}, {}}.save(
        db.source());
    ReportDesignerEditor e = editor();
    e.choose(QStringLiteral("CUSTOM-../../x"));
    const QString path = e.exportChosen();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(client.path()).filePath(QStringLiteral("report")));
}

}  // namespace
}  // namespace orvane::reports
