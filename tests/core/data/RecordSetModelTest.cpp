/*
 * Checks that a RecordSetModel presents a RecordSet as a Qt table and passes cell edits on to it.
 * Each test builds a numbered set, puts a model over it and compares what the model answers with
 * what the set holds. Signal counters show when views are told of a change.
 */
#include "SampleRecordSets.h"

#include "core/data/RecordSetModel.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

TEST(RecordSetModel, showsFieldsAsColumnsAndRowsAsRows)
{
    RecordSet rs = numberedSet(3);
    RecordSetModel model(rs);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("n3"));
    EXPECT_EQ(model.data(model.index(2, 0), Qt::EditRole).toLongLong(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("name"));
    model.setCaption(1, QString::fromUtf8("ชื่อ"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("ชื่อ"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("id"));
}

TEST(RecordSetModel, anEditGoesThroughTheRecordSetAndIsLogged)
{
    RecordSet rs = numberedSet(3);
    RecordSetModel model(rs);
    int changed = 0;
    QObject::connect(&model, &RecordSetModel::dataChanged, [&] { ++changed; });
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("two")));
    EXPECT_EQ(rs.valueAt(1, 1).toString(), QStringLiteral("two"));
    EXPECT_EQ(rs.changeCount(), 1);
    EXPECT_EQ(changed, 1);

    // A refused value must not leave the set in Edit: the old 2 stays and the state is Browse
    // again.
    EXPECT_FALSE(model.setData(model.index(1, 0), QStringLiteral("not a number")));
    EXPECT_EQ(rs.valueAt(1, 0).toLongLong(), 2);
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    model.setReadOnly(true);
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("x")));
    EXPECT_FALSE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));
}

TEST(RecordSetModel, reloadTellsViewsToStartOver)
{
    RecordSet rs = numberedSet(1);
    RecordSetModel model(rs);
    int resets = 0;
    QObject::connect(&model, &RecordSetModel::modelReset, [&] { ++resets; });
    // The model refers to rs itself, so assigning new contents keeps it attached; reload() then
    // emits the reset that makes views ask for the row count again.
    rs = numberedSet(4);
    model.reload();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.rowCount(), 4);
}
