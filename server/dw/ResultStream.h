#pragma once

#include "core/data/FieldType.h"
#include "core/db/MysqlResult.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::dw {

// A result sent as a row stream while it is read from the database: one
// block of whole rows at a time, so the server holds no more than a block
// and the client takes rows in while later ones are still being read.
// Lives on the session's connection (busy until it is destroyed, which
// reads and drops any rows left).
class ResultStream {
public:
    // Rows are read until they take this much, then sent.
    static constexpr std::size_t kBlockBytes = 128 * 1024;

    // More than `maxRows` rows is refused, never shortened.
    ResultStream(MysqlResult result, int maxRows);

    // The next piece of the stream: the head and a first block on the first
    // call, a block of rows after, the end frame with the last. Throws
    // MethodError past the row limit, DatabaseError when the database fails,
    // RecordSetError for a value that cannot be stored.
    std::string next();
    bool ended() const { return ended_; }

private:
    MysqlResult result_;
    std::vector<FieldDef> fields_;
    int maxRows_;
    std::uint64_t rows_ = 0;
    bool started_ = false;
    bool ended_ = false;
};

}  // namespace orvane::dw
