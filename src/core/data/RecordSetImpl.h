#pragma once

#include "core/data/RecordSet.h"
#include "core/data/RowArena.h"
#include "core/data/RowLayout.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace orvane {

// The inside of a RecordSet, shared with its Loader. Rows are packed blocks
// (RowLayout) in an arena; the row index holds a pointer per row, a sequence
// number (load order, to put deleted rows back on cancelUpdates) and the
// row's change status. A modified row keeps its original block; a deleted
// row's original block moves to `deleted`.
struct RecordSet::Impl {
    enum Status : std::uint8_t { Unchanged = 0, Inserted = 1, Modified = 2 };
    struct RowRef {
        const char* data;  // nullptr: the row being inserted, its values in `buffer`
        std::uint32_t seq;
        Status status;
    };
    struct DeletedRow {
        const char* data;
        std::uint32_t seq;
    };

    std::vector<FieldDef> fields;
    RowLayout layout;
    RowArena arena;
    std::vector<RowRef> rows;
    std::unordered_map<std::uint32_t, const char*> originals;  // by seq
    std::vector<DeletedRow> deleted;
    std::uint32_t nextSeq = 0;
    std::size_t garbage = 0;  // bytes of dead blocks in the arena
    int changedRows = 0;

    int pos = -1;
    bool bof = true;
    bool eof = true;
    State state = State::Browse;
    std::vector<QVariant> buffer;
    bool bufferModified = false;

    void setFields(std::vector<FieldDef> newFields);
    void copyFrom(const Impl& other);
    RowBuilder& builder();
    const char* store(const RowBuilder& b);
    const char* storeValues(const std::vector<QVariant>& values);
    std::vector<QVariant> values(const char* row) const;
    void discard(const char* row);
    void compactIfWasteful();
    void rowAppended();

private:
    std::unique_ptr<RowBuilder> builder_;
};

}  // namespace orvane
