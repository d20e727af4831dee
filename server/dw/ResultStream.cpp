/*
 * Turns a database result into the pieces of a row stream; the caller repeats next() until ended()
 * is true, and the row count runs on across the calls.
 */
#include "ResultStream.h"

#include "DwMethods.h"

#include "core/data/RowStream.h"
#include "core/source/MysqlRecordReader.h"

namespace orvane::dw {

ResultStream::ResultStream(MysqlResult result, int maxRows)
    : result_(std::move(result)), fields_(MysqlRecordReader::fieldDefs(result_)), maxRows_(maxRows)
{}

std::string ResultStream::next()
{
    std::string out = started_ ? std::string() : RowStream::head(fields_);
    started_ = true;
    RecordSet block(fields_);
    const bool more = MysqlRecordReader::readSome(result_, block, kBlockBytes);
    rows_ += std::uint64_t(block.rowCount());
    // Checked before the block is encoded, so no row of the block that passes the limit is sent.
    if (rows_ > std::uint64_t(maxRows_))
        throw rowLimitError(maxRows_);
    RowStream::appendRows(out, block);
    if (!more) {
        RowStream::appendEnd(out, rows_);
        ended_ = true;
    }
    return out;
}

}  // namespace orvane::dw
