/*
 * Tests how a record set keeps track of edits that have not been applied. The tests start from a
 * small numbered set, change rows through edit, insert, append and remove, and then examine the
 * log from changeLog or the rows after cancelUpdates. The log describes the net difference from
 * the original rows, not the steps taken. cancelUpdates goes back to that original, and
 * mergeChangeLog makes the present rows the new one.
 */
#include "SampleRecordSets.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Leaves the record set on the changed row, and some tests rely on this to remove that row next.
void setName(RecordSet& rs, int row, const QString& name)
{
    rs.moveTo(row);
    rs.edit();
    rs.setValue(u"name", name);
    rs.post();
}

// Reduces a log to its kinds, so that a test can compare their order in one step.
std::vector<ChangeKind> kinds(const ChangeLog& log)
{
    std::vector<ChangeKind> out;
    for (const Change& c : log.changes())
        out.push_back(c.kind);
    return out;
}

}  // namespace

TEST(ChangeLog, listsDeletedRowsFirstThenInsertedAndModifiedRowsInRowOrder)
{
    RecordSet rs = numberedSet(5);
    setName(rs, 3, QStringLiteral("four"));
    // Inserting at position 1 puts id 10 before id 2, giving 1, 10, 2, 3, 4, 5. That is why id 5
    // is at position 5 further down.
    rs.moveTo(1);
    rs.insert();
    rs.setValue(0, 10);
    rs.post();
    rs.moveTo(5);  // the row with id 5
    rs.remove();
    rs.moveTo(0);
    rs.remove();

    EXPECT_EQ(rs.changeCount(), 4);
    const ChangeLog log = rs.changeLog();
    EXPECT_EQ(kinds(log), (std::vector<ChangeKind>{ChangeKind::Delete, ChangeKind::Delete, ChangeKind::Insert,
                                                   ChangeKind::Modify}));
    // Deleted rows are listed in the order of their removal: 5 was removed before 1.
    EXPECT_EQ(log.changes()[0].original[0].toLongLong(), 5);
    EXPECT_EQ(log.changes()[1].original[0].toLongLong(), 1);
    EXPECT_EQ(log.changes()[2].current[0].toLongLong(), 10);
    const Change& modify = log.changes()[3];
    EXPECT_EQ(modify.original[1].toString(), QStringLiteral("n4"));
    EXPECT_EQ(modify.current[1].toString(), QStringLiteral("four"));
    EXPECT_TRUE(modify.changed(1));
    EXPECT_FALSE(modify.changed(0));
    // Field names are found without regard to letter case; the field itself is called "name".
    EXPECT_EQ(log.fieldIndex(u"NAME"), 1);
}

TEST(ChangeLog, aRowInsertedThenModifiedStaysAnInsert)
{
    RecordSet rs = numberedSet(1);
    rs.append();
    rs.setValue(0, 2);
    rs.post();
    setName(rs, 1, QStringLiteral("later"));
    const ChangeLog log = rs.changeLog();
    ASSERT_EQ(log.size(), 1);
    // The later edit goes into the inserted row's current values and adds no second entry.
    EXPECT_EQ(log.changes()[0].kind, ChangeKind::Insert);
    EXPECT_EQ(log.changes()[0].current[1].toString(), QStringLiteral("later"));
}

TEST(ChangeLog, aRowInsertedThenDeletedLeavesNoTrace)
{
    RecordSet rs = numberedSet(1);
    rs.append();
    rs.setValue(0, 2);
    rs.post();
    // After post the set still stands on the new row, so this removes the row just appended, not
    // the original one.
    rs.remove();
    EXPECT_EQ(rs.changeCount(), 0);
    EXPECT_TRUE(rs.changeLog().isEmpty());
}

TEST(ChangeLog, aRowModifiedBackToItsOriginalIsStillAModify)
{
    RecordSet rs = numberedSet(1);
    setName(rs, 0, QStringLiteral("other"));
    setName(rs, 0, QStringLiteral("n1"));
    const ChangeLog log = rs.changeLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.changes()[0].kind, ChangeKind::Modify);
    // The row keeps its entry although no value differs, so a caller who wants real differences
    // must ask changed for each field.
    EXPECT_FALSE(log.changes()[0].changed(1));
}

TEST(ChangeLog, aModifiedRowThatIsDeletedLogsItsOriginalValues)
{
    RecordSet rs = numberedSet(2);
    setName(rs, 1, QStringLiteral("edited"));
    rs.remove();
    const ChangeLog log = rs.changeLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.changes()[0].kind, ChangeKind::Delete);
    // The log gives "n2", not "edited": the values from before the first edit identify the row as
    // the database still has it.
    EXPECT_EQ(log.changes()[0].original[1].toString(), QStringLiteral("n2"));
}

TEST(ChangeLog, anEditPostedWithoutChangesLogsNothing)
{
    RecordSet rs = numberedSet(1);
    rs.edit();
    rs.post();
    EXPECT_EQ(rs.changeCount(), 0);
}

TEST(ChangeLog, cancelUpdatesBringsBackTheOriginalRowsInTheirOrder)
{
    RecordSet rs = numberedSet(4);
    setName(rs, 2, QStringLiteral("x"));
    rs.moveTo(1);
    rs.remove();
    rs.append();
    rs.setValue(0, 9);
    rs.post();
    // The rows are now 1, 3, 4, 9. Cancelling must drop 9 and put 1 and 2 back in their old
    // places, not at the end.
    rs.first();
    rs.remove();
    rs.cancelUpdates();
    EXPECT_EQ(ids(rs), (std::vector<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(rs.valueAt(2, 1).toString(), QStringLiteral("n3"));
    EXPECT_EQ(rs.changeCount(), 0);
    EXPECT_EQ(rs.position(), 0);
}

TEST(ChangeLog, mergeMakesTheCurrentDataTheOriginal)
{
    RecordSet rs = numberedSet(3);
    setName(rs, 0, QStringLiteral("kept"));
    rs.moveTo(2);
    rs.remove();
    // From here on the original is rows 1 and 2, with "kept" in the first. The later cancel brings
    // back row 2, but not row 3, whose removal was merged.
    rs.mergeChangeLog();
    EXPECT_EQ(rs.changeCount(), 0);
    rs.moveTo(1);
    rs.remove();
    rs.cancelUpdates();
    EXPECT_EQ(ids(rs), (std::vector<qint64>{1, 2}));
    EXPECT_EQ(rs.valueAt(0, 1).toString(), QStringLiteral("kept"));
}

TEST(ChangeLog, restoredChangesCountLikeTheOriginalOnes)
{
    RecordSet rs = numberedSet(3);
    // The arguments are the row's position, the kind and the original values. An inserted row has
    // no original, so its list is empty; a deleted row has no position, so it gets -1.
    rs.restoreChange(0, int(ChangeKind::Insert), {});
    rs.restoreChange(1, int(ChangeKind::Modify), {qint64(2), QStringLiteral("before")});
    rs.restoreChange(-1, int(ChangeKind::Delete), {qint64(7), QStringLiteral("gone")});
    EXPECT_EQ(rs.changeCount(), 3);
    EXPECT_EQ(kinds(rs.changeLog()),
              (std::vector<ChangeKind>{ChangeKind::Delete, ChangeKind::Insert, ChangeKind::Modify}));
    // Row 1 is already marked as modified, and a row can carry just one change.
    EXPECT_THROW(rs.restoreChange(1, int(ChangeKind::Insert), {}), RecordSetError);
}

TEST(ChangeLog, repeatedEditsDoNotKeepDeadRowsAlive)
{
    RecordSet rs = numberedSet(1);
    const QString longText = QStringLiteral("x").repeated(2000);
    for (int i = 0; i < 20000; ++i)
        setName(rs, 0, longText + QString::number(i));
    // Each text takes about 4000 bytes in UTF-16, so keeping all 20000 versions would need some 80
    // MB. The 8 MB limit holds only if replaced versions are released.
    EXPECT_LT(rs.memoryUsage(), std::size_t(8 * 1024 * 1024));
    EXPECT_EQ(rs.asString(1), longText + QStringLiteral("19999"));
    const ChangeLog log = rs.changeLog();
    ASSERT_EQ(log.size(), 1);
    // Releasing old versions must spare the first one, which the log and cancelUpdates need.
    EXPECT_EQ(log.changes()[0].original[1].toString(), QStringLiteral("n1"));
}
