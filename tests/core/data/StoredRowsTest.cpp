#include "SampleRecordSets.h"

#include "core/data/StoredRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace orvane;
using namespace orvane::test;

namespace {

RecordSet read(const QByteArray& bytes)
{
    return StoredRows::read(bytes.constData(), std::size_t(bytes.size()));
}

// The sample rows (the one of large values when asked) and one whose text
// has characters without a Windows-874 byte (kept as UTF-16 in the row).
RecordSet sampleSet(bool withBigValues)
{
    RecordSet set(everyTypeFields());
    auto rows = everyTypeRows();
    if (!withBigValues)
        rows.pop_back();
    for (const auto& row : rows)
        set.appendRow(row, false);
    std::vector<QVariant> wide(set.fields().size());
    wide[0] = qint64(5);
    wide[10] = QString::fromUtf8("ราคา € 5 😀");
    set.appendRow(wide, false);
    return set;
}

// A row of a text, a decimal and a date, with the offset of the row in the
// written bytes: its fixed part is the null bitmap (1 byte), the text's end
// (4, at 1), the decimal's end (4, at 5) and the date (4, at 9).
struct SmallRow {
    QByteArray bytes;
    qsizetype row;
};

SmallRow smallRow()
{
    RecordSet set({makeField("name", FieldType::String, 20), makeField("price", FieldType::Decimal, 12, 2),
                   makeField("received", FieldType::Date)});
    set.appendRow({QString::fromUtf8("ยา"), QStringLiteral("-1.50"), QDate(2024, 2, 29)}, false);
    const QByteArray bytes = StoredRows::write(set);
    return {bytes, bytes.size() - (13 + 2 + 5)};
}

void putU32(QByteArray& bytes, qsizetype at, std::uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

}  // namespace

TEST(StoredRows, aResultComesBackWithEveryFieldAndValue)
{
    const RecordSet original = sampleSet(true);
    const RecordSet copy = read(StoredRows::write(original));
    EXPECT_EQ(copy.fields(), original.fields());
    ASSERT_EQ(copy.rowCount(), original.rowCount());
    for (int r = 0; r < original.rowCount(); ++r) {
        for (int f = 0; f < original.fieldCount(); ++f)
            EXPECT_EQ(copy.valueAt(r, f), original.valueAt(r, f))
                << "row " << r << " field " << original.field(f).name.toStdString();
    }
    EXPECT_EQ(copy.position(), 0);
    EXPECT_EQ(copy.changeCount(), 0);

    const RecordSet empty = read(StoredRows::write(RecordSet(everyTypeFields())));
    EXPECT_EQ(empty.fields(), everyTypeFields());
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(read(StoredRows::write(RecordSet())).fieldCount(), 0);
}

TEST(StoredRows, aSetWithPendingChangesIsNotSentAsIfRead)
{
    RecordSet set = numberedSet(2);
    set.edit();
    set.setValue(u"name", QStringLiteral("changed"));
    EXPECT_THROW(StoredRows::write(set), RecordSetError);
    set.post();
    EXPECT_THROW(StoredRows::write(set), RecordSetError);
}

TEST(StoredRows, truncatedOrOverlongBytesAreRefused)
{
    const QByteArray whole = StoredRows::write(sampleSet(false));
    for (qsizetype size = 0; size < whole.size(); ++size)
        EXPECT_THROW(read(whole.left(size)), PacketError) << "prefix " << size;
    EXPECT_THROW(read(whole + '\0'), PacketError);
    QByteArray newer = whole;
    newer[4] = 2;
    EXPECT_THROW(read(newer), PacketError);
}

TEST(StoredRows, aRowThatDoesNotHoldTogetherIsRefused)
{
    const SmallRow good = smallRow();
    ASSERT_EQ(read(good.bytes).value(1).toString(), QStringLiteral("-1.50"));
    const qsizetype row = good.row;
    const struct {
        const char* what;
        std::function<void(QByteArray&)> damage;
    } cases[] = {
        {"text past the row", [&](QByteArray& b) { putU32(b, row + 1, 0xFFFF); }},
        {"decimal ending before the text", [&](QByteArray& b) { putU32(b, row + 5, 1); }},
        {"UTF-16 text of half a character", [&](QByteArray& b) { putU32(b, row + 1, 1u | 1u << 31); }},
        {"UTF-16 flag on a decimal", [&](QByteArray& b) { putU32(b, row + 5, 7u | 1u << 31); }},
        {"decimal that is not digits", [&](QByteArray& b) { b[row + 13 + 2 + 1] = 'x'; }},
        {"month 13", [&](QByteArray& b) { b[row + 10] = 13; }},
        {"bytes of a null text", [&](QByteArray& b) { b[row] = char(b[row] | 1); }},
        {"a row count past the bytes", [&](QByteArray& b) { putU32(b, row - 4, 1000); }},
    };
    for (const auto& c : cases) {
        QByteArray bad = good.bytes;
        c.damage(bad);
        EXPECT_THROW(read(bad), PacketError) << c.what;
    }
}

TEST(StoredRows, anyAlteredByteIsReadOrRefusedNeverTrusted)
{
    // No checksum: the transport carries one. Every byte set to a few
    // extreme values must give a record set or a refusal, never a crash.
    const QByteArray whole = StoredRows::write(sampleSet(false));
    for (qsizetype i = 0; i < whole.size(); ++i) {
        for (char value : {'\x00', '\x7f', '\x80', '\xff'}) {
            QByteArray bad = whole;
            bad[i] = value;
            try {
                const RecordSet set = read(bad);
                for (int r = 0; r < set.rowCount(); ++r)
                    for (int f = 0; f < set.fieldCount(); ++f)
                        set.valueAt(r, f);
            } catch (const PacketError&) {
            }
        }
    }
}
