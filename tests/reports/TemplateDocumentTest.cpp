/*
 * Edits a report template through TemplateDocument and checks the result together with its undo
 * history. Edits address an element by an ElementRef, snap to the grid while snapping is on, and
 * enter the history as steps that undo and redo walk through. Consecutive moves sharing a merge
 * key form one step until closeMerge is called. The tests start from the designer's blank
 * template, which has two bands, and compare whole reports to show that nothing else changed.
 */
#include "GuiEnvironment.h"
#include "reports/ReportDesignerEditor.h"
#include "reports/TemplateDocument.h"

#include <gtest/gtest.h>

namespace orvane::reports {
namespace {

ReportElement textElement(const QString& text, double x, double y)
{
    ReportElement e;
    e.text = text;
    e.x = x;
    e.y = y;
    e.width = 30;
    e.height = 6;
    return e;
}

TEST(TemplateDocumentTest, AddMoveResizeSnapToTheGridAndUndoStepByStep)
{
    TemplateDocument doc(ReportDesignerEditor::blankTemplate(QStringLiteral("CUSTOM-T")));
    doc.setGridSize(2);
    const ReportTemplate blank = doc.report();

    // On a grid of 2, x 3.2 goes up to 4 and y 0.9 goes down to 0.
    const ElementRef ref = doc.addElement(1, textElement(QStringLiteral("ชื่อ"), 3.2, 0.9));
    EXPECT_EQ(doc.element(ref)->x, 4);
    EXPECT_EQ(doc.element(ref)->y, 0);
    doc.moveElement(ref, 10.7, 2.2);
    doc.resizeElement(ref, 20.3, 5);
    EXPECT_EQ(doc.element(ref)->x, 10);
    EXPECT_EQ(doc.element(ref)->width, 20);  // the right edge on the grid at 30
    // From y 2, a height of 5 would end at 7, halfway between two grid lines; a height of 6 ends
    // on the line at 8.
    EXPECT_EQ(doc.element(ref)->height, 6);
    const ReportTemplate done = doc.report();

    doc.undo();
    EXPECT_EQ(doc.element(ref)->width, 30);
    EXPECT_EQ(doc.redoText(), QStringLiteral("Resize"));
    doc.undo();
    doc.undo();
    // Three undos, one each for add, move and resize, lead back to the blank template. Setting the
    // grid size is not a step.
    EXPECT_EQ(doc.report(), blank);
    EXPECT_FALSE(doc.canUndo());
    doc.redo();
    doc.redo();
    doc.redo();
    EXPECT_EQ(doc.report(), done);
    EXPECT_FALSE(doc.canRedo());
}

TEST(TemplateDocumentTest, ADragIsOneStepAndANewEditDropsTheRedo)
{
    TemplateDocument doc(ReportDesignerEditor::blankTemplate(QStringLiteral("CUSTOM-T")));
    const ElementRef ref = doc.addElement(0, textElement(QStringLiteral("a"), 0, 0));
    // Five moves with the same key become one step that remembers the position before the first,
    // so undoing it goes from 5 straight back to 0.
    for (int x = 1; x <= 5; ++x)
        doc.moveElement(ref, x, 0, QStringLiteral("drag"));
    // Ends the merged step. Without this the move to 9 would join the same drag, despite coming
    // later.
    doc.closeMerge();
    doc.moveElement(ref, 9, 0, QStringLiteral("drag"));
    doc.undo();
    EXPECT_EQ(doc.element(ref)->x, 5);
    doc.undo();
    EXPECT_EQ(doc.element(ref)->x, 0);
    // Moving up by 3 from y 0 would leave the band, so y stays at 0. As a new edit after two undos
    // it also discards both redo steps.
    doc.nudge({ref}, 0.5, -3);
    EXPECT_EQ(doc.element(ref)->x, 0.5);
    EXPECT_EQ(doc.element(ref)->y, 0);
    EXPECT_FALSE(doc.canRedo());
}

TEST(TemplateDocumentTest, AlignMovesTheOthersToTheFirst)
{
    TemplateDocument doc(ReportDesignerEditor::blankTemplate(QStringLiteral("CUSTOM-T")));
    doc.setSnapping(false);
    const ElementRef a = doc.addElement(1, textElement(QStringLiteral("a"), 10, 1));
    ReportElement wide = textElement(QStringLiteral("b"), 50, 3);
    wide.width = 10;
    const ElementRef b = doc.addElement(1, wide);
    struct Case {
        AlignEdge edge;
        double x;
        double y;
    };
    // The first element spans x 10 to 40 and the second is 10 wide. Its right edge at 40 means x
    // 30, and its centre at 25 means x 20; the other axis keeps its value. Each case is undone so
    // that the next starts from 50, 3.
    for (const Case& c : {Case{AlignEdge::Left, 10, 3}, Case{AlignEdge::Right, 30, 3},
                          Case{AlignEdge::Top, 50, 1}, Case{AlignEdge::HorizontalCenter, 20, 3}}) {
        doc.align({a, b}, c.edge);
        EXPECT_EQ(doc.element(b)->x, c.x);
        EXPECT_EQ(doc.element(b)->y, c.y);
        doc.undo();
    }
}

TEST(TemplateDocumentTest, SavedAndReloadedGivesTheSameTemplate)
{
    TemplateDocument doc(ReportDesignerEditor::blankTemplate(QStringLiteral("CUSTOM-T")));
    ReportElement field = textElement({}, 0, 0);
    field.kind = ElementKind::Field;
    field.field = QStringLiteral("qty");
    field.format = QStringLiteral(",0");
    field.align = HAlign::Right;
    field.borders.left = field.borders.bottom = true;
    field.font.bold = true;
    doc.addElement(1, field);
    doc.addElement(0, textElement(QStringLiteral("รายงานการจ่าย"), 40, 2));
    ReportBand summary;
    summary.kind = BandKind::Summary;
    summary.height = 12;
    // The new band is appended after the two of the blank template, and its index is returned.
    EXPECT_EQ(doc.addBand(summary), 2);
    doc.setCode(QStringLiteral("procedure DetailBeforePrint;\nbegin\nend;"));

    const TemplateDocument back = TemplateDocument::load(doc.save());
    EXPECT_EQ(back.report(), doc.report());
    EXPECT_EQ(back.report().bands[2].kind, BandKind::Summary);
}

}  // namespace
}  // namespace orvane::reports
