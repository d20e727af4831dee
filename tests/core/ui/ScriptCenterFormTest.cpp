#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "TestApp.h"
#include "core/ui/ScriptCenterForm.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace orvane {
namespace {

QPushButton* button(QWidget& form, const QString& caption)
{
    for (auto* b : form.findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

TEST(ScriptCenterForm, RunShowsTheEditorsStatementInAGridRebuiltFromItsFields)
{
    test::testApp();
    test::LocalDatabase db(true);
    test::ScriptedUi ui;
    ScriptCenterForm form(db.source(), nullptr, ui);
    EXPECT_EQ(form.findChild<QComboBox*>("ReportGroup")->count(), 0);
    EXPECT_FALSE(button(form, QStringLiteral("เพิ่ม"))->isEnabled());

    form.findChild<QPlainTextEdit*>("cxMemo1")->setPlainText(
        QStringLiteral("select 1 as a, 'x' as b union select 2, 'y'"));
    button(form, QStringLiteral("RUN"))->click();
    auto* model = form.findChild<QTableView*>()->model();
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->columnCount(), 2);

    form.findChild<QPlainTextEdit*>("cxMemo1")->setPlainText(QStringLiteral("select * from no_such_table"));
    button(form, QStringLiteral("RUN"))->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].contains("no_such_table"));
}

}  // namespace
}  // namespace orvane
