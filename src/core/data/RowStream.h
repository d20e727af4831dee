#pragma once

#include "core/data/PacketError.h"
#include "core/data/RecordSet.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// A result as a stream of frames, so that orvane-dw sends rows while it
// still reads them and the client takes them in as they arrive (wire
// version 3, docs/formats/dw-wire.md): "ORST", a version, then frames
// of a kind byte, a u32 length and the payload. The field definitions come
// first, then blocks of stored rows (RowLayout.h), then either the end,
// which counts the rows, or the server's error reply. A stream without its
// end is not a result.
namespace RowStream {

inline constexpr std::uint16_t kVersion = 1;

enum Frame : char {
    kFields = 'F',  // the field definitions, as in the record packet
    kRows = 'R',    // whole stored rows, one after the other
    kEnd = 'E',     // u64: how many rows the stream carried
    kError = 'X',   // the error reply (JSON, UTF-8); nothing follows it
};

// The magic, the version and the fields frame.
std::string head(const std::vector<FieldDef>& fields);
// A rows frame with every row of `set` (none when it has no rows).
void appendRows(std::string& out, const RecordSet& set);
void appendEnd(std::string& out, std::uint64_t rowCount);
void appendError(std::string& out, const std::string& errorReply);
// A whole stream of `set`. Throws RecordSetError for a set with pending
// changes or being edited.
std::string write(const RecordSet& set);

// Whole streams one after the other, each after its length (u64): the
// results of several statements answered together.
std::string writeSequence(const std::vector<RecordSet>& sets);

}  // namespace RowStream

// Takes a row stream in pieces of any size and builds its record set as the
// frames complete: it keeps at most one incomplete frame besides the rows.
// Every frame is checked as stored rows are (RowLayout::checkedRowSize);
// damage throws PacketError naming the byte offset in the stream.
class RowStreamReader {
public:
    enum class State { Reading, Ended, Failed };

    RowStreamReader();
    ~RowStreamReader();
    RowStreamReader(const RowStreamReader&) = delete;
    RowStreamReader& operator=(const RowStreamReader&) = delete;

    void feed(const char* data, std::size_t size);
    State state() const { return state_; }
    // The error frame's payload (the server's error reply) once Failed.
    const std::string& failure() const { return failure_; }
    // The rows, cursor on the first, once Ended; throws PacketError while
    // the stream has not reached its end (it was cut short).
    RecordSet take();

    // The record sets of a sequence (RowStream::writeSequence); a length past
    // the end, a stream without its end or with an error frame throws
    // PacketError naming the byte offset in the sequence.
    static std::vector<RecordSet> readSequence(const char* data, std::size_t size);

private:
    // The frame at pending_[at], if whole: its size, else 0.
    std::size_t frameAt(std::size_t at);
    void readFrame(char kind, const char* payload, std::size_t size);
    void readFields(const char* payload, std::size_t size);
    void readRows(const char* payload, std::size_t size);
    void readEnd(const char* payload, std::size_t size);
    // `withinFrame`: where in the current frame the fault is.
    [[noreturn]] void fail(const std::string& message, std::size_t withinFrame = 0) const;

    State state_ = State::Reading;
    std::string pending_;
    std::size_t consumed_ = 0;  // stream bytes before pending_
    std::size_t frameStart_ = 0;
    bool headRead_ = false;
    std::optional<RecordSet> set_;
    std::unique_ptr<RecordSet::Loader> load_;
    std::uint64_t rows_ = 0;
    std::string failure_;
};

}  // namespace orvane
