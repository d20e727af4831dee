/*
 * Tests copying the values of one record set's current row into the row being edited in another,
 * matched by field name or by position. The caller has to put the target into append or edit first
 * and post it afterwards; the copy does neither.
 */
#include "SampleRecordSets.h"

#include "core/data/CopyRecordFields.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

RecordSet sourceRow()
{
    RecordSet source({makeField("icode", FieldType::String, 7), makeField("name", FieldType::String, 100),
                      makeField("qty", FieldType::Int32)});
    source.appendRow({QStringLiteral("1000001"), QString::fromUtf8("พาราเซตามอล"), qint64(30)}, false);
    source.appendRow({QStringLiteral("1000002"), QString::fromUtf8("ยาแก้ไอ"), qint64(5)}, false);
    // Stands on the second row, so a copy that took the first row instead would give other values.
    source.last();
    return source;
}

}  // namespace

TEST(CopyRecordFields, byNameCopiesTheFieldsBothSidesHaveFromTheCurrentRow)
{
    const RecordSet source = sourceRow();
    // The fields differ from the source in order, letter case and integer width, and "remark" has
    // no partner there, so its value must survive.
    RecordSet target({makeField("QTY", FieldType::Int64), makeField("remark", FieldType::String),
                      makeField("Name", FieldType::String)});
    target.append();
    target.setValue(u"remark", QStringLiteral("kept"));
    copyRecordFields(source, target, true);
    target.post();
    EXPECT_EQ(target.value(u"qty").toLongLong(), 5);
    EXPECT_EQ(target.value(u"name").toString(), QString::fromUtf8("ยาแก้ไอ"));
    EXPECT_EQ(target.value(u"remark").toString(), QStringLiteral("kept"));
}

TEST(CopyRecordFields, byPositionCopiesUpToTheShorterFieldList)
{
    const RecordSet source = sourceRow();
    // The source has three fields and the target two: the first two are copied by place whatever
    // their names, and the third is left out.
    RecordSet target({makeField("code", FieldType::String), makeField("title", FieldType::String)});
    target.append();
    copyRecordFields(source, target, false);
    target.post();
    EXPECT_EQ(target.value(0).toString(), QStringLiteral("1000002"));
    EXPECT_EQ(target.value(1).toString(), QString::fromUtf8("ยาแก้ไอ"));
}

TEST(CopyRecordFields, aValueTheTargetCannotTakeIsSkippedAndTheRestCopied)
{
    const RecordSet source = sourceRow();
    // The Thai name cannot become an Int32, so 9 stays. The number 5 becomes the text "5", which
    // shows that the copy went on after the failure.
    RecordSet target({makeField("name", FieldType::Int32), makeField("qty", FieldType::String)});
    target.appendRow({qint64(9), QStringLiteral("old")}, false);
    target.edit();
    copyRecordFields(source, target, true);
    target.post();
    EXPECT_EQ(target.value(u"name").toLongLong(), 9);
    EXPECT_EQ(target.value(u"qty").toString(), QStringLiteral("5"));
}

TEST(CopyRecordFields, aTargetNotBeingEditedIsRefused)
{
    const RecordSet source = sourceRow();
    RecordSet target = sourceRow();
    // The state of the target is checked in both ways of matching.
    for (bool byName : {true, false}) {
        try {
            copyRecordFields(source, target, byName);
            ADD_FAILURE() << "copied into a browsed record set";
        } catch (const RecordSetError& e) {
            EXPECT_STREQ(e.what(), "SNotEditing");
        }
    }
}
