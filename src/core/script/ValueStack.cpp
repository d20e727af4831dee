/*
 * Adds or leaves a block when push or pop cannot finish inside the current one, and refreshes the
 * cached top_, size_ and used_ each time.
 */
#include "core/script/ValueStack.h"

namespace orvane::script {

namespace {
constexpr std::size_t kBlockSize = 4096;
}

Value* ValueStack::pushBlock(std::size_t count)
{
    if (top_) {
        blocks_[current_].used = used_;
        if (used_ > 0)
            ++current_;
    }
    if (current_ >= blocks_.size() || blocks_[current_].size < count) {
        Block block;
        block.size = std::max(kBlockSize, count);
        block.values = std::make_unique<Value[]>(block.size);
        // Insertion moves only the Block records; their arrays stay where they are, so pointers
        // into live frames remain valid.
        blocks_.insert(blocks_.begin() + std::ptrdiff_t(current_), std::move(block));
    }
    Block& block = blocks_[current_];
    top_ = block.values.get();
    size_ = block.size;
    used_ = count;
    return top_;
}

void ValueStack::popBlock()
{
    blocks_[current_].used = 0;
    --current_;
    Block& block = blocks_[current_];
    top_ = block.values.get();
    size_ = block.size;
    used_ = block.used;
}

}  // namespace orvane::script
