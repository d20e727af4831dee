#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "TestApp.h"
#include "core/ui/GridModel.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/SQLQueryForm.h"
#include "core/ui/SqlQueryPanel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>

using namespace orvane;

namespace {

testing::Environment* const kWidgets = testing::AddGlobalTestEnvironment(new test::WidgetEnvironment);

}  // namespace

TEST(SQLQueryForm, choosingATableAndRunningShowsTheRowsWithTypedEditorsAndKeptWidths)
{
    test::LocalDatabase db(true);
    db.database().runSql(
        "insert into s_drugitems (icode,name,strength,units,istatus,cost) values "
        "('1000001','พาราเซตามอล ชนิดเม็ดเคลือบฟิล์ม สำหรับผู้ใหญ่ ขนาดบรรจุหนึ่งร้อยเม็ดต่อขวด ยาสามัญประจำบ้าน',"
        "'500 มก.','เม็ด','Y',0.5),('1000002','อะม็อกซีซิลลิน',null,'แคปซูล','N',1.25);");
    test::ScriptedUi ui;
    SQLQueryForm form(db.source(), ui);
    SqlQueryPanel& panel = form.panel();
    ASSERT_GE(panel.tableBox()->findText("s_drugitems"), 0);

    emit panel.tableBox()->textActivated("s_drugitems");
    EXPECT_EQ("select * from s_drugitems", panel.editor()->toPlainText());
    test::button(form, "RUN")->click();
    EXPECT_EQ("select * from s_drugitems limit 100", panel.editor()->toPlainText());
    ASSERT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();

    QTableView* view = panel.grid()->view();
    EXPECT_EQ(2, panel.grid()->model()->rowCount());
    EXPECT_EQ(form.query().result().fieldCount(), panel.grid()->model()->columnCount());
    for (int column = 0; column < panel.grid()->model()->columnCount(); ++column) {
        EXPECT_GE(view->columnWidth(column), 30);
        EXPECT_LE(view->columnWidth(column), 200);
    }
    // The cost column edits with a number box, the name with a text box.
    const int cost = panel.grid()->model()->records().fieldIndex(u"cost");
    std::unique_ptr<QWidget> editor(view->itemDelegate()->createEditor(
        nullptr, QStyleOptionViewItem(), panel.grid()->model()->index(0, cost)));
    EXPECT_NE(nullptr, qobject_cast<QDoubleSpinBox*>(editor.get()));

    // Unchecked: the statement runs as typed.
    panel.autoLimit()->setChecked(false);
    panel.editor()->setPlainText("select icode from s_drugitems where istatus='Y'");
    test::button(form, "RUN")->click();
    EXPECT_EQ("select icode from s_drugitems where istatus='Y'", panel.editor()->toPlainText());
    EXPECT_EQ(1, panel.grid()->model()->rowCount());

    panel.autoLimit()->setChecked(true);
    emit panel.tableBox()->textActivated("s_drugitems");
    test::button(form, "RUN")->click();
    form.resize(1000, 600);
    test::keepPicture(form, "SQLQueryForm.png");
}
