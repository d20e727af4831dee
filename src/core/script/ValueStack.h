#pragma once

#include "core/script/Value.h"

#include <memory>
#include <vector>

namespace orvane::script {

// Storage for the variables of running routines, handed out last in, first
// out: a call costs no heap allocation, and a frame's values never move
// while it lives (var parameters point into them).
class ValueStack {
public:
    Value* push(std::size_t count)
    {
        if (top_ && used_ + count <= size_) {
            Value* values = top_ + used_;
            used_ += count;
            return values;
        }
        return pushBlock(count);
    }
    // Gives back the last `count` values pushed; they are reset to Empty.
    void pop(std::size_t count)
    {
        used_ -= count;
        for (Value *v = top_ + used_, *end = v + count; v != end; ++v)
            *v = Value();
        if (used_ == 0 && current_ > 0)
            popBlock();
    }

private:
    Value* pushBlock(std::size_t count);
    void popBlock();

    struct Block {
        std::unique_ptr<Value[]> values;
        std::size_t size = 0;
        std::size_t used = 0;
    };
    std::vector<Block> blocks_;
    std::size_t current_ = 0;
    // The current block, cached: values, size and use.
    Value* top_ = nullptr;
    std::size_t size_ = 0;
    std::size_t used_ = 0;
};

}  // namespace orvane::script
