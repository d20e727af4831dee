/*
 * Exercises RecordSet from four sides: moving the cursor, editing through edit, append and insert
 * with post or cancel, converting assigned values to the field's type, and bulk loading through
 * RecordSet::Loader. Most tests fill a small set, act on it, then read back through valueAt, which
 * takes an explicit row, or through the cursor-based accessors. Edits must leave the expected row
 * order, cursor position and change count, while loaded rows count as original data. The last test
 * bounds the memory that a large loaded set may take.
 */
#include "SampleRecordSets.h"

#include "core/data/RecordSetLoader.h"
#include "core/util/Tis620Codec.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace orvane;
using namespace orvane::test;

TEST(RecordSetCursor, walksForwardToEofAndBackToBof)
{
    RecordSet rs = numberedSet(3);
    EXPECT_EQ(rs.position(), 0);
    EXPECT_TRUE(rs.bof());
    std::vector<qint64> seen;
    // The eof flag is separate from the position. It turns true when next() is called on the last
    // row, not on arriving there, so the body still runs for row 2 and sees id 3. The backward
    // loop relies on the same rule for bof.
    for (rs.first(); !rs.eof(); rs.next())
        seen.push_back(rs.asInteger(0));
    EXPECT_EQ(seen, (std::vector<qint64>{1, 2, 3}));
    EXPECT_EQ(rs.position(), 2);  // next past the last row stays on it

    seen.clear();
    for (rs.last(); !rs.bof(); rs.prior())
        seen.push_back(rs.asInteger(0));
    EXPECT_EQ(seen, (std::vector<qint64>{3, 2, 1}));
    EXPECT_EQ(rs.position(), 0);

    // The loop above ended with bof set; moving to a row between the ends clears both flags.
    rs.moveTo(1);
    EXPECT_FALSE(rs.bof());
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.asInteger(0), 2);
}

TEST(RecordSetCursor, anEmptySetIsAtBothEndsAndReadsNulls)
{
    RecordSet rs({makeField("id", FieldType::Int32)});
    rs.first();
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    // Position -1 stands for no current row. Reading then gives null or 0, while edit() and
    // remove() throw because they need a row to act on.
    EXPECT_EQ(rs.position(), -1);
    EXPECT_TRUE(rs.isNull(0));
    EXPECT_EQ(rs.asInteger(0), 0);
    EXPECT_THROW(rs.edit(), RecordSetError);
    EXPECT_THROW(rs.remove(), RecordSetError);
}

TEST(RecordSetCursor, locateMatchesByValueAndLeavesTheCursorWhenNotFound)
{
    RecordSet rs = numberedSet(5);
    // Field names match without regard to case, and the text "4" is compared as the Int32 value 4,
    // which sits at position 3.
    EXPECT_TRUE(rs.locate(u"ID", QStringLiteral("4")));
    EXPECT_EQ(rs.position(), 3);
    // Text values compare case-sensitively unless the third argument is true. The failed search
    // leaves the cursor at 3, where the previous one put it.
    EXPECT_FALSE(rs.locate(u"name", QStringLiteral("N2")));
    EXPECT_EQ(rs.position(), 3);
    EXPECT_TRUE(rs.locate(u"name", QStringLiteral("N2"), true));
    EXPECT_EQ(rs.position(), 1);
    // A value that cannot be converted to the field's type simply matches nothing, but an unknown
    // field name is an error and throws.
    EXPECT_FALSE(rs.locate(u"id", QStringLiteral("not a number")));
    EXPECT_THROW(rs.locate(u"missing", 1), RecordSetError);
}

TEST(RecordSetEditing, editPostKeepsTheNewValueAndCancelDropsIt)
{
    RecordSet rs = numberedSet(2);
    rs.moveTo(1);
    rs.edit();
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    rs.setValue(u"name", QString::fromUtf8("ยาแก้ไอ"));
    EXPECT_EQ(rs.asString(1), QString::fromUtf8("ยาแก้ไอ"));  // the edit buffer is visible
    rs.post();
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    EXPECT_EQ(rs.valueAt(1, 1).toString(), QString::fromUtf8("ยาแก้ไอ"));

    rs.edit();
    rs.setValue(1, QStringLiteral("dropped"));
    rs.cancel();
    EXPECT_EQ(rs.asString(1), QString::fromUtf8("ยาแก้ไอ"));
}

TEST(RecordSetEditing, appendAddsAtTheEndAndInsertBeforeTheCurrentRow)
{
    RecordSet rs = numberedSet(3);
    // The new row exists as soon as append() returns: the cursor is already on index 3, one past
    // the old last row, before anything is posted.
    rs.append();
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    EXPECT_EQ(rs.position(), 3);
    rs.setValue(0, 10);
    rs.post();
    // The rows are now 1, 2, 3, 10 and the cursor is on id 2 at index 1. The inserted row takes
    // index 1 and pushes id 2 to index 2, so the cursor ends on the new row.
    rs.moveTo(1);
    rs.insert();
    rs.setValue(0, 20);
    rs.post();
    EXPECT_EQ(ids(rs), (std::vector<qint64>{1, 20, 2, 3, 10}));
    EXPECT_EQ(rs.position(), 1);
}

TEST(RecordSetEditing, cancelOfAnInsertRemovesTheNewRow)
{
    RecordSet rs = numberedSet(2);
    rs.first();
    rs.insert();
    rs.setValue(0, 99);
    // Cancelling drops the whole row, not just the value 99, and nothing reaches the change log.
    rs.cancel();
    EXPECT_EQ(ids(rs), (std::vector<qint64>{1, 2}));
    EXPECT_EQ(rs.changeCount(), 0);
}

TEST(RecordSetEditing, movingAwayPostsAnEditedRowAndDropsAnUntouchedNewRow)
{
    RecordSet rs = numberedSet(2);
    rs.edit();
    rs.setValue(0, 7);
    // Leaving the row posts the pending edit, so no explicit post() is needed for the 7 to be
    // kept.
    rs.next();
    EXPECT_EQ(rs.valueAt(0, 0).toLongLong(), 7);
    // No value is set in this new row, so first() discards it instead of posting an all-null row,
    // and the count stays at 2.
    rs.append();
    rs.first();
    EXPECT_EQ(rs.rowCount(), 2);
}

TEST(RecordSetEditing, settingAValueOutsideEditOrInsertIsRefused)
{
    RecordSet rs = numberedSet(1);
    try {
        // The set is in Browse, so this must throw; FAIL() is reached only if it does not. The
        // exact what() text is part of what is checked.
        rs.setValue(0, 5);
        FAIL() << "no error";
    } catch (const RecordSetError& e) {
        EXPECT_STREQ(e.what(), "SNotEditing");
    }
}

TEST(RecordSetEditing, removeDeletesTheCurrentRowAndKeepsTheCursorInRange)
{
    RecordSet rs = numberedSet(3);
    rs.last();
    // With the last row gone, the cursor falls back from index 2 to 1, the new last row. Removing
    // the first row below keeps index 0, which then holds the row that followed.
    rs.remove();
    EXPECT_EQ(ids(rs), (std::vector<qint64>{1, 2}));
    EXPECT_EQ(rs.position(), 1);
    rs.first();
    rs.remove();
    EXPECT_EQ(ids(rs), (std::vector<qint64>{2}));
    EXPECT_EQ(rs.position(), 0);
}

// Assigning a value converts it to the field's type; the stored form is what
// value() gives back.
struct Conversion {
    FieldType type;
    QVariant input;
    QVariant expected;  // invalid: null
};

TEST(RecordSetValues, assignedValuesAreConvertedToTheFieldType)
{
    // Signed integers come back as qint64 and unsigned ones as quint64, whatever their width.
    // Blank text becomes null for an integer field, and surrounding spaces are ignored. Dates with
    // a zero month or day stay text because QDate cannot hold them, and a Time is text throughout,
    // which leaves room for negative values. A date-and-time given to a Date field loses its time,
    // and a date given to a DateTime field gets midnight.
    const std::vector<Conversion> table = {
        {FieldType::Int32, QStringLiteral(" 123 "), qint64(123)},
        {FieldType::Int32, QStringLiteral(""), QVariant()},
        {FieldType::Int16, 7.0, qint64(7)},
        {FieldType::UInt64, QStringLiteral("18446744073709551615"), quint64(18446744073709551615ull)},
        {FieldType::Double, QStringLiteral("2.5"), 2.5},
        {FieldType::Decimal, 3, QStringLiteral("3")},
        {FieldType::Decimal, 2.5, QStringLiteral("2.50")},
        {FieldType::String, 42, QStringLiteral("42")},
        {FieldType::Date, QStringLiteral("2024-02-29"), QDate(2024, 2, 29)},
        {FieldType::Date, QStringLiteral("2024-00-00"), QStringLiteral("2024-00-00")},
        {FieldType::Date, QStringLiteral("0000-00-00"), QStringLiteral("0000-00-00")},
        {FieldType::Date, QDateTime(QDate(2024, 3, 1), QTime(10, 0)), QDate(2024, 3, 1)},
        {FieldType::DateTime, QStringLiteral("2024-03-01 10:20:30"),
         QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30))},
        {FieldType::DateTime, QStringLiteral("0000-00-00 00:00:00"), QStringLiteral("0000-00-00 00:00:00")},
        {FieldType::DateTime, QDate(2024, 3, 1), QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
        {FieldType::Time, QStringLiteral("-01:02:03"), QStringLiteral("-01:02:03")},
        {FieldType::Time, QTime(23, 59, 58, 120), QStringLiteral("23:59:58.120")},
        {FieldType::Boolean, QStringLiteral("1"), true},
        {FieldType::Boolean, 0, false},
        {FieldType::Binary, QByteArray("ab\0c", 4), QByteArray("ab\0c", 4)},
    };
    for (const Conversion& c : table) {
        // Size 10 and scale 2 go to every field, but the scale shows only for Decimal: the double
        // 2.5 is written as "2.50", while the integer 3 stays "3".
        RecordSet rs({makeField("f", c.type, 10, 2)});
        rs.append();
        rs.setValue(0, c.input);
        rs.post();
        EXPECT_EQ(rs.value(0), c.expected)
            << fieldTypeName(c.type).toStdString() << " from " << c.input.toString().toStdString();
    }
}

TEST(RecordSetValues, valuesThatDoNotFitTheFieldAreRefused)
{
    // These inputs are out of range, malformed or would lose information. 300 exceeds the Int8
    // maximum of 127, and 1.5 has a fraction an integer cannot keep, although 7.0 is accepted in
    // the table above. Dates must be written year first and name a real month.
    const std::vector<std::pair<FieldType, QVariant>> table = {
        {FieldType::Int8, 300},
        {FieldType::UInt8, -1},
        {FieldType::Int32, QStringLiteral("12abc")},
        {FieldType::Int64, 1.5},
        {FieldType::Double, QStringLiteral("x")},
        {FieldType::Decimal, QStringLiteral("1.2.3")},
        {FieldType::Date, QStringLiteral("15/01/2024")},
        {FieldType::Date, QStringLiteral("2024-13-01")},
        {FieldType::DateTime, QStringLiteral("2024-01-01 25:00:00")},
        {FieldType::Time, QStringLiteral("10h")},
        {FieldType::Boolean, QStringLiteral("maybe")},
    };
    for (const auto& [type, input] : table) {
        RecordSet rs({makeField("f", type)});
        rs.append();
        // The refusal comes from setValue() itself, so a bad value never waits in the edit buffer
        // until post().
        EXPECT_THROW(rs.setValue(0, input), RecordSetError) << fieldTypeName(type).toStdString();
    }
}

TEST(RecordSetValues, everyTypeSurvivesThePackedRows)
{
    const RecordSet rs = everyTypeSet();
    const auto rows = everyTypeRows();
    ASSERT_EQ(rs.rowCount(), int(rows.size()));
    for (int r = 0; r < rs.rowCount(); ++r) {
        for (int f = 0; f < rs.fieldCount(); ++f) {
            QVariant expected = rows[std::size_t(r)][std::size_t(f)];
            // A valid but empty photo, as in the third sample row, must come back as an empty byte
            // array. An invalid variant is left alone, since that one stands for null.
            if (rs.field(f).type == FieldType::Binary && expected.isValid() &&
                expected.toByteArray().isEmpty())
                expected = QByteArray("");
            EXPECT_EQ(rs.valueAt(r, f), expected)
                << "row " << r << " field " << rs.field(f).name.toStdString();
        }
    }
}

// Thai and ASCII text is kept as one byte a character; any other character
// must come back unchanged, whichever way the text arrives.
TEST(RecordSetValues, textOfEveryScriptComesBackAsItWasGiven)
{
    // Null and empty come first because they must stay distinguishable. The rest mix Thai with
    // accented Latin, an emoji that needs two UTF-16 units, typographic signs, the replacement
    // character itself and a combining accent after a Thai letter.
    const QStringList texts = {QString(),
                               QStringLiteral(""),
                               QString::fromUtf8("พาราเซตามอล 500 มก."),
                               QString::fromUtf8("café"),
                               QString::fromUtf8("ยา 😀 เม็ด"),
                               QString::fromUtf8("€ ‘quoted’ …"),
                               QString::fromUtf8("\uFFFD"),
                               QString::fromUtf8("ก\u0301")};
    RecordSet rs({makeField("id", FieldType::Int32), makeField("name", FieldType::String, 200),
                  makeField("note", FieldType::Text)});
    {
        // The loader has its own block, so its destructor has run before rs is read or edited.
        RecordSet::Loader load(rs);
        for (int i = 0; i < texts.size(); ++i) {
            load.setInteger(0, i);
            // A column not set before endRow() is null, which is how the null text is loaded.
            // Column 1 is left out of every row here and filled through edit() below, so the two
            // columns cover both ways in.
            if (!texts[i].isNull())
                load.setText(2, texts[i]);
            load.endRow();
        }
    }
    for (int i = 0; i < texts.size(); ++i) {
        rs.moveTo(i);
        rs.edit();
        rs.setValue(1, texts[i].isNull() ? QVariant() : QVariant(texts[i]));
        rs.post();
    }
    for (int i = 0; i < texts.size(); ++i) {
        for (int f : {1, 2}) {
            EXPECT_EQ(rs.valueAt(i, f).toString(), texts[i]) << i << " field " << f;
            EXPECT_EQ(rs.isNullAt(i, f), texts[i].isNull()) << i << " field " << f;
        }
    }

    // Bytes that Windows-874 leaves undefined read as the replacement character.
    RecordSet server({makeField("name", FieldType::String, 20)});
    {
        RecordSet::Loader load(server);
        // Byte 0xA1 is ก. It must still decode after the undefined 0xDB, so three bytes give three
        // characters.
        load.setServerText(0, "a\xdb\xa1", 3);
        load.endRow();
    }
    EXPECT_EQ(server.valueAt(0, 0).toString(), QString::fromUtf8("a\uFFFDก"));
}

TEST(RecordSetValues, asStringWritesDatesAndNumbersPlainly)
{
    RecordSet rs = everyTypeSet();
    rs.first();
    EXPECT_EQ(rs.asString(rs.requireField(u"rcvdate")), QStringLiteral("2024-01-15"));
    EXPECT_EQ(rs.asString(rs.requireField(u"stamp")), QStringLiteral("2024-01-15 08:05:09"));
    // The double is written in its short form, not with the digits of its binary approximation.
    EXPECT_EQ(rs.asString(rs.requireField(u"ratio")), QStringLiteral("0.1"));
    EXPECT_EQ(rs.asFloat(rs.requireField(u"price")), -12.5);
    // Text that is not a number throws when read as an integer, unlike a null, which reads as 0.
    EXPECT_THROW(rs.asInteger(rs.requireField(u"name")), RecordSetError);
    rs.next();
    // The second sample row has a null name, and asString() gives an empty string for it.
    EXPECT_EQ(rs.asString(rs.requireField(u"name")), QString());
    rs.next();
    EXPECT_EQ(rs.asString(rs.requireField(u"rcvdate")), QStringLiteral("0000-00-00"));
}

TEST(RecordSetValues, aCopyIsIndependentOfItsSource)
{
    RecordSet source = everyTypeSet();
    // The copy is taken before the edit, so neither the new name nor its change log entry may
    // appear in it.
    RecordSet copy = source;
    source.first();
    source.edit();
    source.setValue(u"name", QStringLiteral("changed"));
    source.post();
    EXPECT_EQ(copy.valueAt(0, copy.requireField(u"name")).toString(),
              QString::fromUtf8("พาราเซตามอล 500 มก."));
    EXPECT_EQ(copy.changeCount(), 0);
    EXPECT_EQ(source.changeCount(), 1);
    RecordSet assigned;
    // Assignment brings the change log along with the rows, so the one posted edit is there too.
    assigned = source;
    EXPECT_EQ(assigned.changeLog().size(), 1);
}

TEST(RecordSetLoader, serverTextLoadsLikeTheSameValuesThroughAppendRow)
{
    const std::vector<FieldDef> fields = everyTypeFields();
    // The entries line up with everyTypeFields() by index. The null pointers at 10, 11 and 16 mark
    // the fields loaded separately below: two need Thai encoding, and the binary one contains a
    // zero byte at which strlen would stop.
    const std::vector<const char*> text = {"1",
                                           "-5",
                                           "1200",
                                           "9000000000",
                                           "200",
                                           "60000",
                                           "4000000000",
                                           "18000000000000000000",
                                           "0.1",
                                           "-12.50",
                                           nullptr,
                                           nullptr,
                                           "2024-01-15",
                                           "10:30:00",
                                           "2024-01-15 08:05:09",
                                           "1",
                                           nullptr};
    const QByteArray thaiName = tis620::encode(QString::fromUtf8("พาราเซตามอล 500 มก."));
    const QByteArray thaiNote = tis620::encode(QString::fromUtf8("หมายเหตุ\nบรรทัดสอง"));

    RecordSet loaded(fields);
    {
        RecordSet::Loader load(loaded);
        for (int f = 0; f < int(fields.size()); ++f) {
            if (text[std::size_t(f)])
                load.setServerText(f, text[std::size_t(f)], std::strlen(text[std::size_t(f)]));
        }
        load.setServerText(10, thaiName.constData(), std::size_t(thaiName.size()));
        load.setServerText(11, thaiNote.constData(), std::size_t(thaiNote.size()));
        load.setServerText(16, "\x00\x01\xff", 3);
        load.endRow();
        load.endRow();  // a row left all null
        load.setServerText(12, "0000-00-00", 10);
        load.setServerText(14, "2024-00-00 00:00:00", 19);
        // The half second arrives as six digits and comes back as ".500", since 500000
        // microseconds are whole milliseconds.
        load.setServerText(13, "-838:59:59.500000", 17);
        load.endRow();
        // No endRow() follows the refused value, so no fourth row appears and the count below is
        // 3.
        EXPECT_THROW(load.setServerText(0, "12x", 3), RecordSetError);
    }
    const auto rows = everyTypeRows();
    EXPECT_EQ(loaded.rowCount(), 3);
    EXPECT_EQ(loaded.position(), 0);
    EXPECT_EQ(loaded.changeCount(), 0);
    for (int f = 0; f < loaded.fieldCount(); ++f) {
        EXPECT_EQ(loaded.valueAt(0, f), rows[0][std::size_t(f)]) << fields[std::size_t(f)].name.toStdString();
        // This includes id, which is marked as not nullable: the loader stores a missing value
        // there as null and does not refuse the row.
        EXPECT_TRUE(loaded.isNullAt(1, f));
    }
    EXPECT_EQ(loaded.valueAt(2, 12).toString(), QStringLiteral("0000-00-00"));
    EXPECT_EQ(loaded.valueAt(2, 14).toString(), QStringLiteral("2024-00-00 00:00:00"));
    EXPECT_EQ(loaded.valueAt(2, 13).toString(), QStringLiteral("-838:59:59.500"));
}

TEST(RecordSetLoader, typedSettersConvertToTheFieldType)
{
    RecordSet rs({makeField("n", FieldType::Decimal), makeField("s", FieldType::String),
                  makeField("d", FieldType::DateTime)});
    {
        RecordSet::Loader load(rs);
        load.setInteger(0, 42);
        load.setInteger(1, 7);
        // A date with zero month and day cannot become a QDateTime, so the DateTime field keeps it
        // as text, with a zero time added.
        load.setDate(2, {2024, 0, 0});
        load.endRow();
        EXPECT_THROW(load.setText(2, u"soon"), RecordSetError);
        // The set has three fields, so index 5 is out of range and is reported as a
        // RecordSetError.
        EXPECT_THROW(load.setInteger(5, 1), RecordSetError);
    }
    EXPECT_EQ(rs.valueAt(0, 0), QVariant(QStringLiteral("42")));
    EXPECT_EQ(rs.valueAt(0, 1), QVariant(QStringLiteral("7")));
    EXPECT_EQ(rs.valueAt(0, 2), QVariant(QStringLiteral("2024-00-00 00:00:00")));
}

TEST(RecordSetLoader, aLoadedSetOfThaiRowsStaysWithinTwoAndAHalfTimesTheServerBytes)
{
    RecordSet rs({makeField("id", FieldType::Int32), makeField("icode", FieldType::String, 7),
                  makeField("name", FieldType::String, 200), makeField("units", FieldType::String, 50),
                  makeField("qty", FieldType::Int32), makeField("price", FieldType::Decimal, 12, 2),
                  makeField("cost", FieldType::Double), makeField("lotno", FieldType::String, 30),
                  makeField("expire", FieldType::Date), makeField("updated", FieldType::DateTime),
                  makeField("note", FieldType::Text), makeField("active", FieldType::Boolean)});
    const QByteArray name = tis620::encode(QString::fromUtf8("พาราเซตามอล 500 มก. ชนิดเม็ด"));
    const QByteArray units = tis620::encode(QString::fromUtf8("เม็ด"));
    const QByteArray note = tis620::encode(QString::fromUtf8("รับจากคลังใหญ่"));
    std::size_t raw = 0;
    {
        RecordSet::Loader load(rs);
        for (int i = 0; i < 20000; ++i) {
            // The cells vary with i so that the rows are not all alike. Every fiftieth row,
            // starting with row 0, has a zero date.
            const std::string cells[] = {std::to_string(100000 + i),
                                         std::to_string(1000000 + i % 5000),
                                         name.toStdString(),
                                         units.toStdString(),
                                         std::to_string(i % 500),
                                         std::to_string(i % 1000) + ".50",
                                         std::to_string(i * 0.37),
                                         "LOT-" + std::to_string(i),
                                         i % 50 ? "2026-12-31" : "0000-00-00",
                                         "2024-01-15 08:30:00",
                                         note.toStdString(),
                                         "1"};
            for (int f = 0; f < 12; ++f) {
                // Field 10 is the note. It is set only when i is divisible by 3, so two rows in
                // three leave it null and add nothing to raw for it.
                if (f == 10 && i % 3)
                    continue;  // a null note
                load.setServerText(f, cells[f].data(), cells[f].size());
                raw += cells[f].size();
            }
            load.endRow();
        }
    }
    EXPECT_EQ(rs.valueAt(19999, 2).toString(), QString::fromUtf8("พาราเซตามอล 500 มก. ชนิดเม็ด"));
    // The limit is 2.5 times the text bytes handed to the loader, in integer arithmetic. Short
    // cells and nulls make it harder to keep, because whatever a row needs besides its text is not
    // counted in raw.
    EXPECT_LE(rs.memoryUsage(), raw * 5 / 2)
        << rs.memoryUsage() << " bytes for " << raw << " bytes from the server";
}
