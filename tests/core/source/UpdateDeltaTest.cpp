/*
 * Checks how changes made to a RecordSet in memory are written back to MySQL. A typical test
 * creates a table, reads rows, edits them, then passes the change log to updateDelta with a select
 * statement that names the target table, and compares the table's final content through rows().
 * Outside a transaction updateDelta returns the number of changes it could not apply and keeps the
 * others; inside one, such a change throws DatabaseError, so that the caller's Transaction rolls
 * everything back.
 */
#include "SourceFixture.h"

#include "core/data/ChangeLog.h"
#include "core/db/StatementLog.h"

using namespace orvane;
using orvane::test::SourceTest;

namespace {

class UpdateDeltaTest : public SourceTest {
protected:
    // A table of its own for each test.
    QString table(const QString& definition)
    {
        // The running test's name becomes the table name, so a test can call this once; further
        // tables add a suffix to the returned name. MySQL allows 64 characters for a table name,
        // and some tests come close: a name of 58 characters with "_rows" makes 63. Keep this in
        // mind when naming or renaming a test.
        const QString name =
            QString::fromStdString(::testing::UnitTest::GetInstance()->current_test_info()->name());
        source_.getDataSet(QString("create table %1 %2").arg(name, definition));
        return name;
    }
    // Gives each row as one string with its cells joined by a bar and SQL nulls spelled "null", so
    // that a whole table can be compared with a short list.
    QStringList rows(const QString& tableName, const QString& columns = "*")
    {
        const RecordSet rs = source_.getDataSet(QString("select %1 from %2").arg(columns, tableName));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < rs.fieldCount(); ++f)
                cells << (rs.isNullAt(r, f) ? QString("null") : rs.valueAt(r, f).toString());
            out << cells.join('|');
        }
        // The select has no order, so sorting makes the result independent of the server. The
        // order is that of text, not of numbers: "10|" comes before "1|" because the digit 0 sorts
        // before the bar.
        out.sort();
        return out;
    }
};

}  // namespace

TEST_F(UpdateDeltaTest, aChangeLogInsertsUpdatesAndDeletesRowsFoundByKey)
{
    const QString t = table("(id int primary key, name varchar(20), qty int) engine=InnoDB");
    source_.getDataSet(QString("insert into %1 values (1, \"a\", 1), (2, \"b\", 2), (3, \"c\", 3)").arg(t));
    RecordSet rs = source_.getDataSet("select * from " + t);
    rs.locate(u"id", 2);
    rs.edit();
    rs.setValue(u"qty", 20);
    rs.post();
    rs.locate(u"id", 3);
    rs.remove();
    rs.append();
    rs.setValue(u"id", 4);
    rs.setValue(u"name", QString::fromUtf8("ง"));
    rs.post();

    // The target statement selects no rows at all, yet the three changes arrive: rows with a key
    // are found by that key, not among the rows of this statement. The new row's qty was never set
    // and ends as null.
    EXPECT_EQ(source_.updateDelta(rs.changeLog(), "select * from " + t + " where id=0"), 0);
    EXPECT_EQ(rows(t), QStringList({"1|a|1", "2|b|20", QString::fromUtf8("4|ง|null")}));
}

TEST_F(UpdateDeltaTest, anUpdateOrDeleteOfARowThatIsGoneCountsAsAnError)
{
    const QString t = table("(id int primary key, qty int)");
    source_.getDataSet(QString("insert into %1 values (1, 1), (2, 2)").arg(t));
    RecordSet rs = source_.getDataSet("select * from " + t);
    // Emptying the table behind the record set's back leaves the log with an update of row 1 and a
    // delete of row 2 that both find nothing, which makes the 2 errors expected below.
    source_.getDataSet(QString("delete from %1").arg(t));
    rs.first();
    rs.edit();
    rs.setValue(1, 10);
    rs.post();
    rs.last();
    rs.remove();
    EXPECT_EQ(source_.updateDelta(rs.changeLog(), "select * from " + t), 2);
}

TEST_F(UpdateDeltaTest, withoutKeysRowsAreFoundByAllTheirOriginalValuesNullsIncluded)
{
    // Without a key the original values have to identify the row, and this table holds the awkward
    // cases. A null note never matches with a plain SQL equals sign, and 0.1 and 1/3 are doubles
    // that must survive the trip to the client and back exactly.
    const QString t = table("(code varchar(10), qty int, price double, note varchar(10))");
    source_.getDataSet(
        QString("insert into %1 values (\"a\", 1, 0.1, null), (\"a\", 1, 0.1, null), (\"b\", 2, 1/3, \"x\")")
            .arg(t));
    RecordSet rs = source_.getDataSet("select * from " + t + " order by code");
    rs.first();
    rs.edit();
    rs.setValue(u"qty", 5);
    rs.post();
    rs.last();
    rs.remove();

    EXPECT_EQ(source_.updateDelta(rs.changeLog(), "select * from " + t), 0);
    // The two "a" rows were identical, but one edit may change only one of them, so one keeps qty
    // 1 and the other gets 5. The price is left out here; the delete of the "b" row has already
    // shown that 1/3 was matched.
    EXPECT_EQ(rows(t, "code, qty, note"), QStringList({"a|1|null", "a|5|null"}));
}

TEST_F(UpdateDeltaTest, theRetryTouchesOnlyRowsTheTargetStatementSelects)
{
    const QString t = table("(doc int, qty int)");
    source_.getDataSet(QString("insert into %1 values (1, 7), (2, 7)").arg(t));
    RecordSet rs = source_.getDataSet("select * from " + t + " where doc=1");
    rs.edit();
    rs.setValue(u"qty", 9);
    rs.post();

    // The log's row has doc 1 while this statement selects only doc 2, so the change is counted as
    // an error and neither row is touched. The same log then succeeds with a statement that does
    // cover the row, which shows that a failed call does not use up the log.
    EXPECT_EQ(source_.updateDelta(rs.changeLog(), "select * from " + t + " where doc=2"), 1);
    EXPECT_EQ(rows(t), QStringList({"1|7", "2|7"}));
    EXPECT_EQ(source_.updateDelta(rs.changeLog(), "select * from " + t + " where doc=1"), 0);
    EXPECT_EQ(rows(t), QStringList({"1|9", "2|7"}));
}

TEST_F(UpdateDeltaTest, aRowChangedByAnotherUserSinceItWasReadIsNotOverwrittenByTheRetry)
{
    const QString t = table("(doc int, qty int)");
    source_.getDataSet(QString("insert into %1 values (2, 7)").arg(t));
    RecordSet rs = source_.getDataSet("select * from " + t);
    rs.edit();
    rs.setValue(u"qty", 9);
    rs.post();
    // The log remembers qty 7 as the original value, but the table now holds 8. With no key to go
    // by, the row no longer matches, so the edit is reported as 1 error and the other user's 8
    // stays.
    source_.getDataSet(QString("update %1 set qty=8").arg(t));

    EXPECT_EQ(source_.updateDelta(rs.changeLog(), "select * from " + t), 1);
    EXPECT_EQ(rows(t), QStringList({"2|8"}));
}

TEST_F(UpdateDeltaTest, rowsAppliedByTheFirstAttemptAreNotAppliedAgain)
{
    const QString t = table("(id int, qty int)");
    source_.getDataSet(QString("insert into %1 values (1, 1)").arg(t));
    RecordSet rs = source_.getDataSet("select * from " + t);
    rs.edit();
    rs.setValue(u"qty", 2);
    rs.post();
    rs.append();
    rs.setValue(u"id", 2);
    rs.setValue(u"qty", 2);
    rs.post();
    EXPECT_EQ(source_.updateDelta(rs.changeLog(), "select * from " + t), 0);
    // The table has no key that would refuse a second copy, so a repeated insert would show here
    // as another "2|2" line.
    EXPECT_EQ(rows(t), QStringList({"1|2", "2|2"}));
}

TEST_F(UpdateDeltaTest, aChangedKeyIsWrittenToTheRowFoundByTheOriginalKey)
{
    const QString t = table("(id int primary key, qty int)");
    source_.getDataSet(QString("insert into %1 values (1, 1)").arg(t));
    RecordSet rs = source_.getDataSet("select * from " + t);
    rs.edit();
    rs.setValue(u"id", 9);
    rs.post();
    EXPECT_EQ(source_.updateDelta(rs.changeLog(), "select * from " + t), 0);
    // The update had to look for id 1, the value as read, and set it to 9. Looking for the new id
    // would have found no row and returned 1.
    EXPECT_EQ(rows(t), QStringList({"9|1"}));
}

TEST_F(UpdateDeltaTest, onlyColumnsOfTheTargetTableAreWritten)
{
    const QString t = table("(id int primary key, unit_id int, qty int)");
    source_.getDataSet(
        QString("create table %1_unit (unit_id int primary key, unit_name varchar(10))").arg(t));
    source_.getDataSet(QString("insert into %1_unit values (1, \"box\")").arg(t));
    // A limit of 0 fetches the column definitions without any rows, which is enough to append to.
    // The record set then mixes columns of the target table with one from the joined table and one
    // that is computed.
    RecordSet rs = source_.getDataSet(QString("select d.*, u.unit_name, d.qty * 2 as twice from %1 d left "
                                              "join %1_unit u on u.unit_id=d.unit_id limit 0")
                                          .arg(t));
    rs.append();
    rs.setValue(u"id", 1);
    rs.setValue(u"unit_id", 1);
    rs.setValue(u"qty", 3);
    rs.setValue(u"unit_name", "tablet");
    rs.setValue(u"twice", 6);
    rs.post();
    EXPECT_EQ(source_.updateDelta(rs.changeLog(), "select * from " + t + " limit 0"), 0);
    EXPECT_EQ(rows(t), QStringList({"1|1|3"}));
    // The value "tablet" was set in the record set but belongs to the other table, so "box" must
    // still be there. Neither unit_name nor twice may reach the insert, as the target table has no
    // such columns.
    EXPECT_EQ(rows(t + "_unit"), QStringList({"1|box"}));
}

TEST_F(UpdateDeltaTest, keyFieldsComeFromTheTablesPrimaryKeyWhenTheLogHasNone)
{
    const QString t = table("(id int primary key, qty int)");
    source_.getDataSet(QString("insert into %1 values (1, 1), (2, 1)").arg(t));
    RecordSet rs = source_.getDataSet("select * from " + t + " where id=1");
    // With the key flag cleared on each field, the log itself cannot say how to find a row, and
    // updateDelta has to learn the key from the table.
    std::vector<FieldDef> fields = rs.fields();
    for (auto& f : fields)
        f.key = false;
    ChangeLog log(fields);
    Change change;
    change.kind = ChangeKind::Modify;
    change.original = {qint64(1), qint64(5)};  // qty differs from the row: only the key can find it
    change.current = {qint64(1), qint64(7)};
    log.add(change);
    EXPECT_EQ(source_.updateDelta(log, "select * from " + t), 0);
    EXPECT_EQ(rows(t), QStringList({"1|7", "2|1"}));
}

TEST_F(UpdateDeltaTest, insideATransactionARowThatCannotBeAppliedFailsTheWholeSave)
{
    const QString head = table("(id int primary key, total int) engine=InnoDB");
    source_.getDataSet(
        QString("create table %1_line (id int primary key, head_id int) engine=InnoDB").arg(head));
    // This line already owns id 1, so the new line below collides with it after the header has
    // been inserted. Both tables are InnoDB because the header can only be taken back by a
    // rollback.
    source_.getDataSet(QString("insert into %1_line values (1, 0)").arg(head));

    RecordSet header = source_.getDataSet("select * from " + head + " limit 0");
    header.append();
    header.setValue(u"id", 1);
    header.setValue(u"total", 5);
    header.post();
    RecordSet lines = source_.getDataSet("select * from " + head + "_line limit 0");
    lines.append();
    lines.setValue(u"id", 1);  // a duplicate key
    lines.setValue(u"head_id", 1);
    lines.post();

    try {
        Transaction tx(source_);
        // The order matters to the test: the header goes first and succeeds, so its absence at the
        // end proves the rollback and not merely that nothing was tried.
        source_.updateDeltas({{header.changeLog(), "select * from " + head + " limit 0"},
                              {lines.changeLog(), "select * from " + head + "_line limit 0"}});
        tx.commit();
        FAIL() << "the duplicate line must fail the save";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("Duplicate entry")) << e.message().toStdString();
    }
    // The exception left the try block before the commit, and the destruction of tx on the way out
    // ended the transaction.
    EXPECT_FALSE(source_.inTransaction());
    EXPECT_TRUE(rows(head).isEmpty());
    EXPECT_EQ(rows(head + "_line"), QStringList({"1|0"}));
}

TEST_F(UpdateDeltaTest, outsideATransactionRejectedRowsAreCountedAndTheRestApplied)
{
    const QString t = table("(id int primary key, qty int)");
    source_.getDataSet(QString("insert into %1 values (1, 1)").arg(t));
    RecordSet rs = source_.getDataSet("select * from " + t + " limit 0");
    for (int id : {1, 2}) {
        rs.append();
        rs.setValue(u"id", id);
        rs.post();
    }
    // Id 1 exists already and is the one error; id 2 is still inserted, with the qty that was
    // never set as null.
    EXPECT_EQ(source_.updateDelta(rs.changeLog(), "select * from " + t + " limit 0"), 1);
    EXPECT_EQ(rows(t), QStringList({"1|1", "2|null"}));
}

TEST_F(UpdateDeltaTest, theTargetStatementIsTraced)
{
    const QString t = table("(id int primary key)");
    RecordSet rs = source_.getDataSet("select * from " + t + " where id=\"1\"");
    rs.append();
    rs.setValue(0, 1);
    rs.post();
    test::CollectedTrace trace;
    // The sink is attached after the table has been created and read, so those statements are not
    // in the trace. The single line expected below is the target statement; the insert that
    // carries out the change adds none.
    source_.setTraceSink(&trace);
    source_.updateDelta(rs.changeLog(), "select * from " + t + " where id=\"1\"");
    ASSERT_EQ(trace.lines.size(), 1);
    EXPECT_TRUE(trace.lines.front().startsWith("MySQL:"));
    // The statement was passed with double quotes around 1 and is traced with single quotes.
    EXPECT_TRUE(trace.lines.front().endsWith(":select * from " + t + " where id='1'"));
}

TEST_F(UpdateDeltaTest, deletingOneOfTwoIdenticalRowsWithoutKeyLeavesTheOther)
{
    const QString t = table("(code varchar(10), qty int)");
    source_.getDataSet(QString("insert into %1 values (\"a\", 1), (\"a\", 1)").arg(t));
    RecordSet rs = source_.getDataSet("select * from " + t);
    rs.first();
    rs.remove();
    // A delete by values alone would match both rows and remove them together, so the write has to
    // be held to one row for each change.
    EXPECT_EQ(source_.updateDelta(rs.changeLog(), "select * from " + t), 0);
    EXPECT_EQ(rows(t), QStringList({"a|1"}));
}

TEST_F(UpdateDeltaTest, aColumnSelectedTwiceIsWrittenOnce)
{
    const QString t = table("(id int primary key, qty int)");
    RecordSet rs = source_.getDataSet("select d.*, d.qty as qty_again from " + t + " d limit 0");
    rs.append();
    rs.setValue(u"id", 1);
    rs.setValue(u"qty", 4);
    // Both fields come from the same column with different values. The insert may name qty only
    // once, and the value of the first field, 4, is the one that is kept.
    rs.setValue(u"qty_again", 9);
    rs.post();
    EXPECT_EQ(source_.updateDelta(rs.changeLog(), "select * from " + t + " limit 0"), 0);
    EXPECT_EQ(rows(t), QStringList({"1|4"}));
}

TEST_F(UpdateDeltaTest, insideATransactionARowThatIsGoneFailsTheSave)
{
    const QString t = table("(id int primary key, qty int) engine=InnoDB");
    source_.getDataSet(QString("insert into %1 values (1, 1), (2, 2)").arg(t));
    RecordSet rs = source_.getDataSet("select * from " + t + " order by id");
    rs.first();
    rs.edit();
    rs.setValue(u"qty", 10);
    rs.post();
    rs.last();
    rs.edit();
    rs.setValue(u"qty", 20);
    rs.post();
    source_.getDataSet(QString("delete from %1 where id=2").arg(t));

    // The same kind of loss outside a transaction is only counted. Here it must throw, although
    // row 1 could be updated, because a caller that commits would otherwise save half of the
    // changes.
    Transaction tx(source_);
    try {
        source_.updateDelta(rs.changeLog(), "select * from " + t);
        FAIL() << "a lost row must fail the save";
    } catch (const DatabaseError& e) {
        // The text is the save's own and not the server's: to MySQL an update that matches no row
        // is not an error.
        EXPECT_EQ(e.message(), "Record not found or changed by another user");
    }
}

// Inside a transaction on InnoDB, runs of inserts and of same-column updates
// go as one statement each; the table ends as the row-at-a-time path leaves it.
TEST_F(UpdateDeltaTest, insideATransactionRowRunsGoAsOneStatementWithTheSameResult)
{
    const QString definition =
        "(id int auto_increment primary key, name varchar(20), qty int default 7, note varchar(10)) "
        "engine=InnoDB";
    const QString batched = table(definition);
    const QString rowByRow = batched + "_rows";
    source_.getDataSet(QString("create table %1 %2").arg(rowByRow, definition));
    // Builds the same log for either table: three rows are read and have their qty multiplied by
    // 10, then three rows are appended. This gives a run of updates followed by a run of inserts.
    auto logFor = [&](const QString& t) {
        source_.getDataSet(QString("insert into %1 values (1, \"a\", 1, null), (2, \"b\", 2, null), "
                                   "(3, \"c\", 3, \"x\")")
                               .arg(t));
        RecordSet rs = source_.getDataSet("select * from " + t + " order by id");
        for (rs.first(); !rs.eof(); rs.next()) {
            rs.edit();
            rs.setValue(u"qty", rs.value(u"qty").toInt() * 10);
            rs.post();
        }
        // The values follow the column order id, name, qty, note. An empty QVariant stands for a
        // column with no value, and the database then supplies its own: the first row gets id 4
        // and the default qty 7, the second brings its own id 9, and the third continues with 10.
        const QList<QVariantList> inserts = {{QVariant(), QString::fromUtf8("ง"), QVariant(), "n"},
                                             {9, "e", 4, QVariant()},
                                             {QVariant(), QVariant(), 5, "m"}};
        for (const auto& values : inserts) {
            rs.append();
            for (int f = 0; f < values.size(); ++f)
                rs.setValue(f, values[f]);
            rs.post();
        }
        return rs.changeLog();
    };

    // No transaction is open here, so this table takes the row-at-a-time path and serves as the
    // yardstick for the other one.
    const ChangeLog rowLog = logFor(rowByRow);
    EXPECT_EQ(source_.updateDelta(rowLog, "select * from " + rowByRow), 0);

    const ChangeLog log = logFor(batched);
    StatementLog statements;
    // Attached only after logFor has run, as its own insert would otherwise be counted, and
    // detached before the local log is destroyed, since session_ outlives it.
    session_.setStatementLog(&statements);
    Transaction tx(source_);
    EXPECT_EQ(source_.updateDelta(log, "select * from " + batched), 0);
    tx.commit();
    session_.setStatementLog(nullptr);

    // Six changes become two statements: one for the three updates and one for the three inserts.
    EXPECT_EQ(statements.dataChanging().size(), 2) << statements.dataChanging().join("\n").toStdString();
    EXPECT_EQ(rows(batched), rows(rowByRow));
    EXPECT_EQ(rows(batched), QStringList({"10|null|5|m", "1|a|10|null", "2|b|20|null", "3|c|30|x",
                                          QString::fromUtf8("4|ง|7|n"), "9|e|4|null"}));
}

// A run with a row at fault is written again a row at a time: the save fails
// with that row's own message and nothing of the run remains.
TEST_F(UpdateDeltaTest, insideATransactionARunWithARowAtFaultFailsWithThatRowsMessage)
{
    const QString t = table("(id int primary key, qty int not null) engine=InnoDB");
    // Id 2 is taken, so in the run 1, 2, 3 the fault lies in the middle, with a good row on either
    // side.
    source_.getDataSet(QString("insert into %1 values (2, 1)").arg(t));
    RecordSet rs = source_.getDataSet("select * from " + t + " limit 0");
    for (int id : {1, 2, 3}) {
        rs.append();
        rs.setValue(u"id", id);
        rs.setValue(u"qty", id);
        rs.post();
    }
    try {
        Transaction tx(source_);
        source_.updateDelta(rs.changeLog(), "select * from " + t + " limit 0");
        tx.commit();
        FAIL() << "the duplicate row must fail the save";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QString("Duplicate entry '2' for key 'PRIMARY'"));
    }
    // Row 1 was good but is gone with the rollback, and the old row still has qty 1, not the 2
    // that the run carried for it.
    EXPECT_EQ(rows(t), QStringList({"2|1"}));
}
