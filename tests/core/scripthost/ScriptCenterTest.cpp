/*
 * Checks that library scripts are listed and searched by group, that a statement leaves its rows
 * or the server's message behind, and that result columns get an editor and a width. One database
 * with three library rows is made for the whole suite, while each test gets its own ScriptCenter
 * and scripted UI over it. Messages meant for the user end up in the UI object, where the tests
 * read them.
 */
#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "core/scripthost/ScriptCenter.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class ScriptCenterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = new test::LocalDatabase(true);
        // The test database carries the data centre's tables, the library among them.
        db_->database().runSql(
            "insert into cup_script (module, name, `sql`) values ('ยา', 'b', 'select 2 as n'),"
            " ('ยา-คลัง', 'a', 'select 1 as n'), ('อื่น', 'c', 'select 3');");
    }
    static void TearDownTestSuite()
    {
        delete db_;
        db_ = nullptr;
    }

    static test::LocalDatabase* db_;
    // Stands before centre because members are built in declaration order and centre is
    // constructed with it.
    test::ScriptedUi ui;
    ScriptCenter centre{db_->source(), &db_->source(), ui, QStringLiteral("cup_script")};
};

test::LocalDatabase* ScriptCenterTest::db_ = nullptr;

TEST_F(ScriptCenterTest, LibraryListsGroupsAndFindsScriptsWhoseGroupContainsTheText)
{
    EXPECT_EQ(centre.groups(), (QStringList{"ยา", "ยา-คลัง", "อื่น"}));
    // The group need only contain the text, so ยา-คลัง matches as well as ยา. The index given to
    // scriptText counts within the rows found: 0 is script a although b was inserted first, and 5
    // lies past the two rows and gives empty text.
    EXPECT_EQ(centre.findScripts(QStringLiteral("ยา")).rowCount(), 2);
    EXPECT_EQ(centre.scriptText(0), "select 1 as n");
    EXPECT_EQ(centre.scriptText(5), "");
}

TEST_F(ScriptCenterTest, WithoutTheLibraryServerTheLibraryIsEmpty)
{
    // A null library source stands for the missing server; both calls must answer with nothing
    // instead of failing.
    ScriptCenter offline(db_->source(), nullptr, ui);
    EXPECT_TRUE(offline.groups().isEmpty());
    EXPECT_TRUE(offline.findScripts(QString()).isEmpty());
}

TEST_F(ScriptCenterTest, RunShowsRowsExecLoadsNoneAndErrorsShowTheServerMessage)
{
    ASSERT_TRUE(centre.run(QStringLiteral("select name from cup_script order by name")));
    EXPECT_EQ(centre.result().rowCount(), 3);
    // Setting name to itself is a real command that leaves the shared rows as they were. The three
    // rows of the run before must be gone from the result afterwards.
    ASSERT_TRUE(centre.exec(QStringLiteral("update cup_script set name = name")));
    EXPECT_FALSE(centre.result().hasFields());
    EXPECT_FALSE(centre.run(QStringLiteral("select * from no_such_table")));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].contains("no_such_table"));
}

TEST_F(ScriptCenterTest, ResultColumnsGetEditorsByFieldTypeAndClampedWidths)
{
    const std::vector<std::pair<FieldType, ScriptCenter::Editor>> table = {
        {FieldType::String, ScriptCenter::Editor::Text},
        {FieldType::Int32, ScriptCenter::Editor::Spin},
        {FieldType::Boolean, ScriptCenter::Editor::Check},
        {FieldType::Decimal, ScriptCenter::Editor::Currency},
        {FieldType::Double, ScriptCenter::Editor::Currency},
        {FieldType::Date, ScriptCenter::Editor::Date},
        {FieldType::Time, ScriptCenter::Editor::Time},
        {FieldType::DateTime, ScriptCenter::Editor::DateTime},
        {FieldType::Binary, ScriptCenter::Editor::Picture},
        {FieldType::Text, ScriptCenter::Editor::Memo},
    };
    for (const auto& [type, editor] : table)
        EXPECT_EQ(ScriptCenter::editorFor(type), editor) << int(type);
    // The upper bound and the width put in its place differ: 201 falls to 175, while 200 is kept.
    // Below 30 the width is raised to 30.
    EXPECT_EQ(ScriptCenter::clampedColumnWidth(201), 175);
    EXPECT_EQ(ScriptCenter::clampedColumnWidth(200), 200);
    EXPECT_EQ(ScriptCenter::clampedColumnWidth(29), 30);
}

}  // namespace
}  // namespace orvane
