/*
 * Works the report designer through its widgets: key events are sent to the SQL editor, the layout
 * canvas and nothing below them, and the outcome is read from the form's editor object. The form
 * and the layout designer share one document, so a change made on the canvas is visible, and can
 * be undone, through the form's editor. A last test checks, without a window, how dropped items
 * become elements.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "TestApp.h"
#include "reports/StoredReportFile.h"
#include "reports/ui/ReportDesignerForm.h"
#include "reports/ui/designer/DesignCanvas.h"
#include "reports/ui/designer/ReportLayoutDesigner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace orvane::reports {
namespace {

testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new test::WidgetEnvironment);

class ReportDesignerFormTest : public testing::Test {
protected:
    // Runs before each test: the report table is emptied and a single starter report is saved, so
    // edits made by one test cannot reach the next.
    ReportDesignerFormTest()
    {
        db.source().getDataSet(QStringLiteral("delete from reporttemplate"));
        const QString folder = QStringLiteral(ORVANE_SOURCE_DIR "/schema/reports");
        for (const StoredReport& r : StoredReportFile::readFolder(folder)) {
            if (r.name == QLatin1String("CUSTOM-ORVANE1-RECEIPTS"))
                r.save(db.source());
        }
    }

    orvane::test::LocalDatabase db{true};
    orvane::test::ScriptedUi ui;
    QTemporaryDir client;
    QTemporaryDir work;
};

// Delivers the key straight to the widget, without needing the window system or keyboard focus.
void type(QWidget* widget, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
}

TEST_F(ReportDesignerFormTest, MarkingNeedsASelectionAndTypingEmptiesTheParameterList)
{
    ReportDesignerForm form(db.source(), ui, QDir(client.path()), QDir(work.path()), false);
    form.show();
    QApplication::setActiveWindow(&form);
    form.setSearchText(QStringLiteral("ORVANE1"));
    form.search();
    form.chooseReport(QStringLiteral("CUSTOM-ORVANE1-RECEIPTS"));
    ASSERT_GT(form.parameterList()->rowCount(), 0);
    test::keepPicture(form, QStringLiteral("report-designer-form.png"));

    QTextEdit* sql = form.sqlEditor();
    sql->setFocus();
    QTextCursor caret = sql->textCursor();
    caret.setPosition(0);
    sql->setTextCursor(caret);
    // A caret without a selection marks nothing, so there is no text a parameter could stand for.
    EXPECT_FALSE(form.addParameterButton()->isEnabled());
    caret.setPosition(6, QTextCursor::KeepAnchor);
    sql->setTextCursor(caret);
    // The button is checked only when the editor really has the focus, which a test run without an
    // active window may not grant.
    if (sql->hasFocus()) {
        EXPECT_TRUE(form.addParameterButton()->isEnabled());
    }

    // Copying also arrives as a key press with text, the control character, but leaves the SQL
    // alone; the parameter list must therefore survive it.
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    QCoreApplication::sendEvent(sql, &copy);
    EXPECT_GT(form.parameterList()->rowCount(), 0);

    type(sql, Qt::Key_X, QStringLiteral("x"));
    // Entries refer to the SQL by offset. Here x replaces the six selected characters, which
    // shifts all later text by five, so the entries no longer fit and are dropped from both the
    // table and the editor.
    EXPECT_EQ(form.parameterList()->rowCount(), 0);
    EXPECT_TRUE(form.editor().parameters().empty());
    EXPECT_TRUE(form.editor().sqlText().startsWith(QStringLiteral("x")));
}

TEST_F(ReportDesignerFormTest, TheDesignerOpensAStarterReportWithItsBandsAndFields)
{
    ReportDesignerForm form(db.source(), ui, QDir(client.path()), QDir(work.path()), false);
    form.chooseReport(QStringLiteral("CUSTOM-ORVANE1-RECEIPTS"));
    // Opens the report for layout work; the document and the design rows used below are taken
    // after it has succeeded.
    ASSERT_TRUE(form.editor().beginDesign());
    ASSERT_FALSE(form.editor().document().report().bands.empty());
    ReportLayoutDesigner designer(form.editor().document(), &form.editor().designRows(), {});
    designer.resize(1366, 768);
    designer.show();
    // Selects the first element of the first band, since an arrow key moves the selection.
    designer.canvas()->select({ElementRef{0, 0}});
    test::keepPicture(designer, QStringLiteral("report-layout-designer.png"));

    const ReportTemplate before = form.editor().document().report();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(designer.canvas(), &right);
    EXPECT_NE(form.editor().document().report(), before);
    form.editor().document().undo();
    // One key press is one undo step, and undoing it restores the whole report.
    EXPECT_EQ(form.editor().document().report(), before);
}

// An element with no pipeline reads from the pipeline of its band, so a drop names one only when
// it differs. A band without a pipeline counts as belonging to DBPipeline: qty from there stays
// unnamed on the detail band, while qty from DBPipeLineLink1 is named there but not on the links
// band. Dropped tools carry just their kind and get neither pipeline nor field.
TEST(DesignCanvasDropTest, AFieldDroppedOnItsOwnPipelinesBandNamesNoPipeline)
{
    ReportBand detail;
    ReportBand links;
    links.pipeline = linkPipelineName(1);
    struct Case {
        QString drag;
        const ReportBand* band;
        ElementKind kind;
        QString pipeline;
        QString field;
    };
    for (const Case& c :
         {Case{"field:DBPipeline:qty", &detail, ElementKind::Field, {}, "qty"},
          Case{"field:DBPipeLineLink1:qty", &detail, ElementKind::Field, "DBPipeLineLink1", "qty"},
          Case{"field:DBPipeLineLink1:qty", &links, ElementKind::Field, {}, "qty"},
          Case{"element:Sum", &detail, ElementKind::Sum, {}, {}},
          Case{"element:Line", &detail, ElementKind::Line, {}, {}}}) {
        const ReportElement e = droppedElement(c.drag, *c.band);
        EXPECT_EQ(e.kind, c.kind) << c.drag.toStdString();
        EXPECT_EQ(e.pipeline, c.pipeline) << c.drag.toStdString();
        EXPECT_EQ(e.field, c.field) << c.drag.toStdString();
    }
}

}  // namespace
}  // namespace orvane::reports
