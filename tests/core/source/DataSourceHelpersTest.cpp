/*
 * Checks the helpers that turn a query into one value, a list, a piece of SQL or a choice by the
 * user. They all read a small table whose rows are picked by seq: plain values, a null date, a row
 * of nulls and a text with both kinds of quote. A seq above 9 stands for a query without rows. The
 * expected values show how each helper tells a null from a missing row, or treats both alike.
 */
#include "SourceFixture.h"

#include "core/source/GetHospitalName.h"
#include "core/source/PickFromSql.h"

#include "ScriptedUi.h"

using namespace orvane;
using orvane::test::SourceTest;

namespace {

class DataSourceHelpersTest : public SourceTest {
protected:
    static void SetUpTestSuite()
    {
        // The base suite set-up has to run first, since it provides the db_ used below. This
        // static function hides the base one, which would otherwise not be called.
        SourceTest::SetUpTestSuite();
        db_->runSql(
            "create table list_src (n int, s smallint, t tinyint, b bigint, txt varchar(20), d date, seq "
            "int);"
            "insert into list_src values (3, 3, 3, 3, 'A', '2024-01-02', 1), (5, 5, 5, 5, 'B', null, 2),"
            "  (null, null, null, null, null, null, 3), (7, 7, 7, 7, 'it''s \"x\"', null, 4);"
            "create table hospcode (hospcode varchar(5) primary key, hosptype varchar(30), name "
            "varchar(100));"
            "insert into hospcode values ('03849', 'สถานีอนามัย', 'บ้านนา');");
    }
};

}  // namespace

TEST_F(DataSourceHelpersTest, subQueryListFollowsTheListRule)
{
    // The smaller integer types are listed bare with null as -1, but bigint is quoted like text. A
    // null text becomes an empty literal. Without rows the list is -999 for numbers and an empty
    // double-quoted literal for text, so it is not blank. A single quote is doubled, and a double
    // quote is written as a caret pair.
    const struct {
        const char* sql;
        const char* list;
    } cases[] = {
        {"select n from list_src where seq<=3 order by seq", "3,5,-1"},
        {"select s from list_src where seq<=3 order by seq", "3,5,-1"},
        {"select t from list_src where seq<=3 order by seq", "3,5,-1"},
        {"select b from list_src where seq<=2 order by seq", "'3','5'"},
        {"select txt from list_src where seq<=2 order by seq", "'A','B'"},
        {"select txt from list_src where seq=3", "''"},
        {"select d from list_src where seq=1", "'2024-01-02'"},
        {"select n from list_src where seq>9", "-999"},
        {"select txt from list_src where seq>9", "\"\""},
        {"select txt from list_src where seq=4", "'it''s ^^x^^'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(source_.sqlSubQuery(c.sql), QString::fromUtf8(c.list)) << c.sql;
}

TEST_F(DataSourceHelpersTest, aSubQueryListKeepsTheStatementItIsPlacedInValid)
{
    // These are the two cases that could break the outer statement: a list without rows, which
    // would leave empty brackets, and one whose text contains quotes.
    for (const char* filter : {"seq>9", "seq in (1,4)"}) {
        const QString list = source_.sqlSubQuery(QString("select txt from list_src where %1").arg(filter));
        EXPECT_NO_THROW(source_.getDataSet("select count(*) from list_src where txt in (" + list + ")"))
            << filter;
    }
    const QString quoted = source_.sqlSubQuery("select txt from list_src where seq=4");
    // The count of 1 shows that the caret pairs become double quotes again on the way to the
    // server and match the stored text.
    EXPECT_EQ(source_.sqlInteger("select count(*) from list_src where txt in (" + quoted + ")"), 1);
}

TEST_F(DataSourceHelpersTest, singleValueReads)
{
    // A null and a missing row look the same to sqlData and sqlString, which give an invalid value
    // and empty text. sqlInteger throws for both, and for text that is not a number, so a caller
    // cannot take them for 0. Blanks around a number are accepted.
    EXPECT_EQ(source_.sqlData("select txt from list_src where seq=1").toString(), "A");
    EXPECT_FALSE(source_.sqlData("select txt from list_src where seq>9").isValid());
    EXPECT_FALSE(source_.sqlData("select txt from list_src where seq=3").isValid());
    EXPECT_EQ(source_.sqlString("select txt from list_src where seq>9"), "");
    EXPECT_EQ(source_.sqlString("select txt from list_src where seq=3"), "");
    EXPECT_EQ(source_.sqlString("select d from list_src where seq=1"), "2024-01-02");
    EXPECT_EQ(source_.sqlInteger("select b from list_src where seq=2"), 5);
    EXPECT_EQ(source_.sqlInteger("select \" 12 \""), 12);
    EXPECT_THROW(source_.sqlInteger("select n from list_src where seq=3"), DatabaseError);
    EXPECT_THROW(source_.sqlInteger("select txt from list_src where seq=1"), DatabaseError);
    EXPECT_THROW(source_.sqlInteger("select n from list_src where seq>9"), DatabaseError);
}

TEST_F(DataSourceHelpersTest, listGivesTheFirstColumnInRowOrder)
{
    // The null of seq 3 keeps its place as empty text, so the list stays as long as the result.
    EXPECT_EQ(source_.sqlList("select txt, seq from list_src where seq<=3 order by seq desc"),
              QStringList({"", "B", "A"}));
    EXPECT_TRUE(source_.sqlList("select txt from list_src where seq>9").isEmpty());
}

TEST_F(DataSourceHelpersTest, pickingAValueAsksTheUserWithTheFixedCaption)
{
    test::ScriptedUi ui;
    // The first answer is an index counted from zero, so 1 picks B out of A and B. The second is
    // no choice at all, which comes back as empty text.
    ui.pickAnswers = {1, std::nullopt};
    EXPECT_EQ(pickFromSql(source_, ui, "select txt from list_src where seq<=? order by seq", {2}), "B");
    EXPECT_EQ(pickFromSql(source_, ui, "select txt from list_src order by seq"), "");
    EXPECT_EQ(ui.questions,
              QStringList({QString::fromUtf8("กรุณาเลือกรายการ"), QString::fromUtf8("กรุณาเลือกรายการ")}));
}

TEST_F(DataSourceHelpersTest, hospitalNameIsTypeAndNameOrEmpty)
{
    // The type stands before the name with one blank between them; a code without a row gives
    // empty text and no lone blank.
    EXPECT_EQ(getHospitalName(source_, "03849"), QString::fromUtf8("สถานีอนามัย บ้านนา"));
    EXPECT_EQ(getHospitalName(source_, "99999"), "");
}
