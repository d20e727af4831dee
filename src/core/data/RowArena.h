#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace orvane {

// Storage for packed rows: large chunks handed out front to back, never
// moved, so a row is a plain pointer for as long as the arena lives. Rows are
// not freed one by one; the owner copies the live ones into a new arena when
// too much of the old one is dead.
class RowArena {
public:
    char* allocate(std::size_t size)
    {
        if (size > kChunkSize / 4) {  // an outsized row gets a chunk of its own
            chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
            allocated_ += size;
            used_ += size;
            return chunks_.back().get();
        }
        if (size > left_) {
            chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunkSize));
            allocated_ += kChunkSize;
            next_ = chunks_.back().get();
            left_ = kChunkSize;
        }
        char* p = next_;
        next_ += size;
        left_ -= size;
        used_ += size;
        return p;
    }
    std::size_t bytesAllocated() const { return allocated_; }
    std::size_t bytesUsed() const { return used_; }

private:
    static constexpr std::size_t kChunkSize = 256 * 1024;

    std::vector<std::unique_ptr<char[]>> chunks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t allocated_ = 0;
    std::size_t used_ = 0;
};

}  // namespace orvane
