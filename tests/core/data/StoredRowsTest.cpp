/*
 * Tests two byte forms of a RecordSet: StoredRows, read from one complete buffer, and RowStream, a
 * sequence of frames that RowStreamReader takes in pieces of any size. Sample sets are written,
 * read back and compared field by field and value by value. The bytes are then cut, extended,
 * reordered or altered, and reading must answer with a PacketError wherever the result would not
 * hold together. A stream yields its rows through take() only after its end frame has arrived with
 * the right row count.
 */
#include "SampleRecordSets.h"

#include "core/data/RowStream.h"
#include "core/data/StoredRows.h"

#include <gtest/gtest.h>

#include <algorithm>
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
std::vector<std::vector<QVariant>> sampleRows(bool withBigValues)
{
    auto rows = everyTypeRows();
    // The last sample row is the large one. Tests that read the input again for every byte leave
    // it out, since their work grows with the square of the size.
    if (!withBigValues)
        rows.pop_back();
    // Only the id and the name are set; the other variants stay invalid and are stored as nulls.
    std::vector<QVariant> wide(everyTypeFields().size());
    wide[0] = qint64(5);
    wide[10] = QString::fromUtf8("ราคา € 5 😀");
    rows.push_back(wide);
    return rows;
}

RecordSet sampleSet(bool withBigValues)
{
    RecordSet set(everyTypeFields());
    for (const auto& row : sampleRows(withBigValues))
        set.appendRow(row, false);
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
    // The only row is the last thing written, so its start is found by counting back from the end:
    // 13 fixed bytes, 2 for the two Thai characters at one byte each, and 5 for "-1.50".
    return {bytes, bytes.size() - (13 + 2 + 5)};
}

void putU32(QByteArray& bytes, qsizetype at, std::uint32_t value)
{
    // Copies bytes because the offset need not be aligned for a 32-bit store.
    std::memcpy(bytes.data() + at, &value, 4);
}

// Every byte of `whole` set to a few extreme values in turn: `read` gives a
// record set whose every value can be read, or refuses; it never crashes.
template <typename Bytes, typename Read>
void readEveryAlteredByte(const Bytes& whole, Read read)
{
    for (std::size_t i = 0; i < std::size_t(whole.size()); ++i) {
        for (char value : {'\x00', '\x7f', '\x80', '\xff'}) {
            Bytes bad = whole;
            bad[i] = value;
            // Both outcomes pass: a set whose values can all be read, or a PacketError. Any other
            // exception escapes and fails the test. The values are read and thrown away because
            // damage could otherwise go unnoticed until someone asks for them.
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

    // A result without rows still carries its field list, and a set without fields survives as
    // well.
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
    // An edit still in progress is enough for a refusal. After post() the set is back in Browse,
    // but the logged change keeps it from being written.
    EXPECT_THROW(StoredRows::write(set), RecordSetError);
    set.post();
    EXPECT_THROW(StoredRows::write(set), RecordSetError);
}

TEST(StoredRows, truncatedOrOverlongBytesAreRefused)
{
    const QByteArray whole = StoredRows::write(sampleSet(false));
    // Every shorter prefix must fail, the empty one included, and so must a single byte too many.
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
    // The undamaged row reads correctly, so the refusals below come from the damage alone.
    ASSERT_EQ(read(good.bytes).value(1).toString(), QStringLiteral("-1.50"));
    const qsizetype row = good.row;
    // In the good row the text ends at 2 and the decimal at 7, both counted from the end of the
    // fixed part, and the top bit of an end marks UTF-16 text. A decimal end of 1 therefore lies
    // before the text's end. The month is the second byte of the date, at row + 10. Bit 0 of the
    // bitmap makes the text null while its two bytes are still there. The row count is the four
    // bytes just before the first row.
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
    readEveryAlteredByte(StoredRows::write(sampleSet(false)),
                         [](const QByteArray& bad) { return read(bad); });
}

namespace {

// Feeds a row stream in pieces of `piece` bytes (all at once for 0).
RowStreamReader& feedInPieces(RowStreamReader& reader, const std::string& bytes, std::size_t piece)
{
    // For empty input the piece size stays 0, but the loop below then does not run at all.
    if (piece == 0)
        piece = bytes.size();
    // The last piece may be shorter: 12 bytes in pieces of 5 are fed as 5, 5 and 2.
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        reader.feed(bytes.data() + at, std::min(piece, bytes.size() - at));
    return reader;
}

RecordSet readStream(const std::string& bytes, std::size_t piece = 0)
{
    RowStreamReader reader;
    return feedInPieces(reader, bytes, piece).take();
}

// The sample rows as a server streams them, block by block: here a rows
// frame per row.
std::string streamInBlocks(bool withBigValues)
{
    std::string out = RowStream::head(everyTypeFields());
    const auto rows = sampleRows(withBigValues);
    for (const auto& row : rows) {
        // Each row gets a set of its own, so appendRows() writes one frame holding just that row.
        // The end frame then carries the total over all frames, which is 5 with the large row and
        // 4 without it.
        RecordSet block(everyTypeFields());
        block.appendRow(row, false);
        RowStream::appendRows(out, block);
    }
    RowStream::appendEnd(out, rows.size());
    return out;
}

void expectSameRows(const RecordSet& copy, const RecordSet& original, const std::string& what)
{
    EXPECT_EQ(copy.fields(), original.fields()) << what;
    // A failed ASSERT_EQ returns from this helper, so the loop never asks the copy for rows it
    // does not have.
    ASSERT_EQ(copy.rowCount(), original.rowCount()) << what;
    for (int r = 0; r < original.rowCount(); ++r)
        for (int f = 0; f < original.fieldCount(); ++f)
            EXPECT_EQ(copy.valueAt(r, f), original.valueAt(r, f))
                << what << " row " << r << " field " << original.field(f).name.toStdString();
    EXPECT_EQ(copy.position(), 0) << what;
}

}  // namespace

TEST(RowStream, rowsComeBackWhateverPiecesTheyArriveIn)
{
    const RecordSet original = sampleSet(true);
    // Pieces of 1 and 7 bytes split frame headers and values at many places, 4096 spreads the
    // large row over many pieces, and 0 feeds everything in one call.
    for (const std::size_t piece : {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(4096)}) {
        expectSameRows(readStream(RowStream::write(original), piece), original,
                       "one block, pieces of " + std::to_string(piece));
        expectSameRows(readStream(streamInBlocks(true), piece), original,
                       "a block a row, pieces of " + std::to_string(piece));
    }
    EXPECT_EQ(readStream(RowStream::write(RecordSet(everyTypeFields()))).fields(), everyTypeFields());
    EXPECT_EQ(readStream(RowStream::write(RecordSet())).fieldCount(), 0);
    RecordSet changed = numberedSet(2);
    changed.edit();
    changed.setValue(u"name", QStringLiteral("changed"));
    changed.post();
    EXPECT_THROW(RowStream::write(changed), RecordSetError);
}

TEST(RowStream, aStreamCutShortIsNeverAResult)
{
    const std::string whole = streamInBlocks(false);
    for (std::size_t size = 0; size < whole.size(); ++size) {
        RowStreamReader reader;
        // A cut stream may be refused while it is being fed. If it is not, the reader must still
        // be waiting for more and take() must throw, even when every row has arrived and just the
        // end frame is incomplete.
        try {
            reader.feed(whole.data(), size);
        } catch (const PacketError&) {
            continue;
        }
        EXPECT_EQ(reader.state(), RowStreamReader::State::Reading) << "prefix " << size;
        EXPECT_THROW(reader.take(), PacketError) << "prefix " << size;
    }
    // Nothing may follow the end frame, neither a stray byte nor a second end frame.
    EXPECT_THROW(readStream(whole + 'E'), PacketError);
    std::string extraEnd = whole;
    RowStream::appendEnd(extraEnd, 0);
    EXPECT_THROW(readStream(extraEnd), PacketError);
}

TEST(RowStream, theServersErrorAfterSomeRowsEndsTheStream)
{
    std::string failed = RowStream::head(everyTypeFields());
    RecordSet block(everyTypeFields());
    block.appendRow(everyTypeRows().front(), false);
    RowStream::appendRows(failed, block);
    const std::string reply = R"({"error":{"kind":"database","message":"Query execution was interrupted"}})";
    RowStream::appendError(failed, reply);
    for (const std::size_t piece : {std::size_t(0), std::size_t(3)}) {
        RowStreamReader reader;
        feedInPieces(reader, failed, piece);
        // One complete row came before the error, yet the reader gives no partial result:
        // failure() returns the server's reply unchanged and take() throws.
        EXPECT_EQ(reader.state(), RowStreamReader::State::Failed);
        EXPECT_EQ(reader.failure(), reply);
        EXPECT_THROW(reader.take(), PacketError);
    }
}

TEST(RowStream, framesOutOfOrderOrMiscountedAreRefused)
{
    const std::vector<FieldDef> fields = everyTypeFields();
    RecordSet one(fields);
    one.appendRow(everyTypeRows().front(), false);
    const std::string head = RowStream::head(fields);
    std::string rows;
    RowStream::appendRows(rows, one);
    const auto end = [](std::uint64_t count) {
        std::string out;
        RowStream::appendEnd(out, count);
        return out;
    };
    const auto frame = [](char kind, const std::string& payload) {
        // A frame is one kind byte, a four-byte payload size and the payload. That makes 5 bytes
        // of header, which is why substr(5) below leaves the bare row bytes.
        const auto size = std::uint32_t(payload.size());
        return kind + std::string(reinterpret_cast<const char*>(&size), 4) + payload;
    };
    const std::string rowBytes = rows.substr(5);
    std::string otherVersion = head;
    otherVersion[4] = 2;
    // The head is 8 bytes of preamble followed by the fields frame, so substr(0, 8) removes the
    // fields and substr(8) repeats them. The end frame must state the exact number of rows: the
    // same block twice makes two rows, which end(1) contradicts.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"another magic", "ORRW" + head.substr(4) + rows + end(1)},
        {"another version", otherVersion + rows + end(1)},
        {"rows before the fields", head.substr(0, 8) + rows + end(1)},
        {"the fields twice", head + head.substr(8) + rows + end(1)},
        {"an end counting more rows", head + rows + end(2)},
        {"an end counting fewer rows", head + rows + rows + end(1)},
        {"an unknown frame", head + frame('Z', "") + rows + end(1)},
        {"rows of a result without fields", RowStream::head({}) + frame('R', "\0") + end(1)},
        {"a row cut at its frame's end", head + frame('R', rowBytes.substr(0, rowBytes.size() - 1)) + end(1)},
        {"an end of another size", head + rows + frame('E', "\1")},
    };
    // The same parts in the right order read as one row, so each refusal below is due to what its
    // case changes.
    ASSERT_EQ(readStream(head + rows + end(1)).rowCount(), 1);
    for (const auto& c : cases)
        EXPECT_THROW(readStream(c.bytes), PacketError) << c.what;
}

TEST(RowStream, anyAlteredByteIsReadOrRefusedNeverTrusted)
{
    // Feeding 5 bytes at a time makes the reader meet altered kinds and sizes while frames are
    // still incomplete.
    readEveryAlteredByte(streamInBlocks(false), [](const std::string& bad) { return readStream(bad, 5); });
}
