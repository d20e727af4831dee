/*
 * Writes a record set as a framed byte stream and rebuilds it from pieces that arrive in any
 * split. The writing functions append to one string, so head, rows blocks and end can be sent as
 * they are made. On the reading side feed collects bytes in pending_, frameAt cuts out whole
 * frames, and readFrame hands them to readFields, readRows or readEnd, which fill set_ through
 * load_. The fields frame must come before rows or end, and take is called after the end frame has
 * moved state_ to Ended.
 */
#include "core/data/RowStream.h"

#include "core/data/PacketStream.h"
#include "core/data/RecordSetLoader.h"

#include <cstring>

namespace orvane {

namespace {

constexpr char kMagic[4] = {'O', 'R', 'S', 'T'};
constexpr std::size_t kPreambleSize = 8;   // magic, version u16, reserved u16
constexpr std::size_t kFrameHeadSize = 5;  // kind, length u32

// Copies the value's bytes as they lie in memory, and the reader copies them back with memcpy. The
// width in the stream is sizeof T, so callers cast to the exact type, as in std::uint16_t(0) for
// the two reserved bytes.
template <typename T>
void putLittle(std::string& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The length counts the payload without the five bytes before it: an end frame says 8 and takes 13
// bytes.
void appendFrame(std::string& out, char kind, const char* payload, std::size_t size)
{
    out.push_back(kind);
    putLittle(out, std::uint32_t(size));
    out.append(payload, size);
}

}  // namespace

namespace RowStream {

std::string head(const std::vector<FieldDef>& fields)
{
    QByteArray defs;
    PacketWriter w(defs);
    writeFieldDefs(w, fields);
    std::string out(kMagic, 4);
    putLittle(out, kVersion);
    putLittle(out, std::uint16_t(0));
    appendFrame(out, kFields, defs.constData(), std::size_t(defs.size()));
    return out;
}

void appendRows(std::string& out, const RecordSet& set)
{
    if (set.rowCount() == 0)
        return;
    // The length stands before the rows, so their sizes are summed first; this way the rows go
    // straight into `out` without a second buffer.
    std::size_t size = 0;
    for (int row = 0; row < set.rowCount(); ++row)
        size += RecordSet::Loader::storedRow(set, row).size();
    out.reserve(out.size() + kFrameHeadSize + size);
    out.push_back(kRows);
    putLittle(out, std::uint32_t(size));
    for (int row = 0; row < set.rowCount(); ++row)
        out.append(RecordSet::Loader::storedRow(set, row));
}

void appendEnd(std::string& out, std::uint64_t rowCount)
{
    appendFrame(out, kEnd, reinterpret_cast<const char*>(&rowCount), sizeof rowCount);
}

void appendError(std::string& out, const std::string& errorReply)
{
    appendFrame(out, kError, errorReply.data(), errorReply.size());
}

std::string write(const RecordSet& set)
{
    if (set.changeCount() > 0)
        throw RecordSetError("A record set with pending changes cannot be sent as a row stream");
    std::string out = head(set.fields());
    appendRows(out, set);
    appendEnd(out, std::uint64_t(set.rowCount()));
    return out;
}

std::string writeSequence(const std::vector<RecordSet>& sets)
{
    std::string out;
    for (const RecordSet& set : sets) {
        const std::string stream = write(set);
        // The length lets readSequence bound a stream before parsing it; a 30-byte stream takes 38
        // bytes here.
        putLittle(out, std::uint64_t(stream.size()));
        out += stream;
    }
    return out;
}

}  // namespace RowStream

RowStreamReader::RowStreamReader() = default;
RowStreamReader::~RowStreamReader() = default;

// The offset counts from the start of the stream even after feed has dropped bytes from pending_.
// It relies on frameStart_ still pointing at the current frame: with consumed_ 100, frameStart_ 8
// and withinFrame 25 the message names byte 133.
void RowStreamReader::fail(const std::string& message, std::size_t withinFrame) const
{
    throw PacketError("Row stream refused at byte " + std::to_string(consumed_ + frameStart_ + withinFrame) +
                      ": " + message);
}

void RowStreamReader::feed(const char* data, std::size_t size)
{
    // After an error frame further input is ignored, so a caller may go on feeding what still
    // arrives.
    if (state_ == State::Failed)
        return;
    if (state_ == State::Ended && size > 0)
        fail("bytes after the end of the stream");
    pending_.append(data, size);
    // The preamble may itself come in pieces, so nothing is judged until all 8 bytes are there.
    // The reserved two are skipped unchecked.
    if (!headRead_) {
        if (pending_.size() < kPreambleSize)
            return;
        if (std::memcmp(pending_.data(), kMagic, 4) != 0)
            fail("not a row stream: it does not start with \"ORST\"");
        std::uint16_t version = 0;
        std::memcpy(&version, pending_.data() + 4, sizeof version);
        if (version != RowStream::kVersion)
            fail("row streams of version " + std::to_string(version) +
                 " are not supported (this program reads " + std::to_string(RowStream::kVersion) + ")");
        headRead_ = true;
        frameStart_ = kPreambleSize;
    }
    // Runs until the rest is no whole frame or an error frame ends the stream. frameStart_ moves
    // on after the frame has been read, which fail depends on.
    while (state_ != State::Failed) {
        const std::size_t frame = frameAt(frameStart_);
        if (frame == 0)
            break;
        frameStart_ += frame;
    }
    // What is left is the start of one frame; the bytes read are dropped
    // once they outweigh it, so a long stream is not kept whole.
    if (frameStart_ > pending_.size() - frameStart_) {
        // Both lines belong together: consumed_ + frameStart_ stays the same, so reported offsets
        // hold. With 900 of 1000 bytes read, 900 are dropped and the remaining 100 move to the
        // front.
        consumed_ += frameStart_;
        pending_.erase(0, frameStart_);
        frameStart_ = 0;
    }
}

// Zero can mean "wait for more" because a whole frame has at least its five head bytes. `at` never
// lies past the end of pending_, so the subtractions cannot wrap.
std::size_t RowStreamReader::frameAt(std::size_t at)
{
    if (pending_.size() - at < kFrameHeadSize)
        return 0;
    const char kind = pending_[at];
    std::uint32_t length = 0;
    std::memcpy(&length, pending_.data() + at + 1, sizeof length);
    if (pending_.size() - at - kFrameHeadSize < length)
        return 0;
    // The payload points into pending_, which must not change until readFrame returns.
    readFrame(kind, pending_.data() + at + kFrameHeadSize, length);
    return kFrameHeadSize + length;
}

void RowStreamReader::readFrame(char kind, const char* payload, std::size_t size)
{
    if (state_ == State::Ended)
        fail("bytes after the end of the stream");
    // Handled before the order check, so an error may come even ahead of the field definitions.
    // Rows already taken in are discarded, the loader before the set it was built on.
    if (kind == RowStream::kError) {
        failure_.assign(payload, size);
        load_.reset();
        set_.reset();
        state_ = State::Failed;
        return;
    }
    if (kind != RowStream::kFields && kind != RowStream::kRows && kind != RowStream::kEnd)
        fail("unknown frame kind " + std::to_string(int(static_cast<unsigned char>(kind))));
    // True in two cases: a fields frame when the set exists, or a rows or end frame when it does
    // not.
    if ((kind == RowStream::kFields) == set_.has_value())
        fail(set_ ? "a second field definitions frame" : "the field definitions must come first");
    if (kind == RowStream::kFields)
        readFields(payload, size);
    else if (kind == RowStream::kRows)
        readRows(payload, size);
    else
        readEnd(payload, size);
}

void RowStreamReader::readFields(const char* payload, std::size_t size)
{
    PacketReader r(payload, size);
    try {
        set_.emplace(readFieldDefs(r));
    } catch (const PacketError& error) {
        fail(std::string("field definitions: ") + error.what());
    }
    if (r.left() != 0)
        fail("unexpected bytes after the field definitions", kFrameHeadSize + r.offset());
    // The loader works on *set_, so the set stays in place until load_ is reset in readEnd or by
    // an error frame.
    load_ = std::make_unique<RecordSet::Loader>(*set_);
}

void RowStreamReader::readRows(const char* payload, std::size_t size)
{
    // A row without fields would take no bytes, and the loop below moves on by the size of the
    // row.
    if (set_->fieldCount() == 0)
        fail("rows of a result without fields");
    std::size_t at = 0;
    while (at < size) {
        try {
            // The loader gets just the bytes left in this frame, so a row cannot continue in the
            // next one. It returns the row's size, which leads to the next row.
            at += load_->appendStored(payload + at, size - at);
        } catch (const RecordSetError& error) {
            fail(error.what(), kFrameHeadSize + at);
        }
        ++rows_;
    }
}

void RowStreamReader::readEnd(const char* payload, std::size_t size)
{
    std::uint64_t count = 0;
    if (size != sizeof count)
        fail("an end frame of " + std::to_string(size) + " bytes");
    std::memcpy(&count, payload, sizeof count);
    // Catches a rows frame that was lost or repeated between otherwise sound frames.
    if (count != rows_)
        fail("the end counts " + std::to_string(count) + " rows, the stream carried " +
             std::to_string(rows_));
    load_.reset();
    state_ = State::Ended;
}

// Moves the set out and leaves set_ empty, so a reader gives its result once.
RecordSet RowStreamReader::take()
{
    if (state_ != State::Ended)
        fail(state_ == State::Failed ? "the server reported an error"
                                     : "the stream ends before its end frame");
    // Stray bytes that came in the same piece as the end frame but are too few for a frame, say
    // three, were left in pending_ by feed and are found here.
    if (frameStart_ != pending_.size())
        fail("bytes after the end of the stream");
    RecordSet set = std::move(*set_);
    set_.reset();
    set.first();
    return set;
}

std::vector<RecordSet> RowStreamReader::readSequence(const char* data, std::size_t size)
{
    std::vector<RecordSet> sets;
    std::size_t at = 0;
    while (at < size) {
        std::uint64_t length = 0;
        if (size - at < sizeof length)
            throw PacketError("Row stream sequence refused at byte " + std::to_string(at) +
                              ": a length cut short");
        std::memcpy(&length, data + at, sizeof length);
        at += sizeof length;
        // Compared before the cast to size_t and without adding to `at`, so a huge length can
        // neither wrap nor be cut down.
        if (length > size - at)
            throw PacketError("Row stream sequence refused at byte " + std::to_string(at) + ": a stream of " +
                              std::to_string(length) + " bytes where " + std::to_string(size - at) +
                              " are left");
        RowStreamReader reader;
        // Makes the reader's offsets count from the start of the sequence: for a first stream they
        // begin at 8, after its length.
        reader.consumed_ = at;
        reader.feed(data + at, std::size_t(length));
        if (reader.state() == State::Failed)
            reader.fail("an error frame inside a sequence");
        sets.push_back(reader.take());
        at += std::size_t(length);
    }
    return sets;
}

}  // namespace orvane
