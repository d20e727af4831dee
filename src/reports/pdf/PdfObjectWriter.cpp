/*
 * Writes a PDF file front to back through a memory buffer while recording where each object
 * starts. Callers reserve() a number, may refer to it at once, and later write it with object() or
 * stream() in whatever order suits them. finish() turns the recorded offsets into the
 * cross-reference table and closes the file, so it must be the last call. Failures are thrown as
 * exceptions.
 */
#include "reports/pdf/PdfObjectWriter.h"

#include "reports/pdf/PdfSyntax.h"

#include <zlib.h>

#include <stdexcept>

namespace orvane::reports::pdf {

namespace {

constexpr qsizetype kBlock = 1 << 20;

}  // namespace

QByteArray deflate(const QByteArray& data, int level)
{
    // The bound covers the worst case, so the output always fits; compress2() then sets `size` to
    // the length really used.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), level) != Z_OK) {
        throw std::runtime_error("Cannot compress a PDF stream");
    }
    out.truncate(qsizetype(size));
    return out;
}

PdfObjectWriter::PdfObjectWriter(const QString& path) : file_(path)
{
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail();
    }
    buffer_.reserve(kBlock + kBlock / 4);
    // The binary comment tells transfer programs that the file is not text.
    buffer_ += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
}

int PdfObjectWriter::reserve()
{
    // -1 marks a number that has no object yet; finish() checks for it.
    offsets_.push_back(-1);
    return int(offsets_.size()) - 1;
}

void PdfObjectWriter::begin(int id)
{
    // Offsets count from the start of the file, so bytes already flushed are added to those still
    // in the buffer.
    offsets_.at(std::size_t(id)) = flushed_ + buffer_.size();
    appendInteger(buffer_, id);
    buffer_ += " 0 obj\n";
}

void PdfObjectWriter::object(int id, const QByteArray& body)
{
    begin(id);
    buffer_ += body;
    buffer_ += "\nendobj\n";
    flushIfFull();
}

void PdfObjectWriter::stream(int id, const QByteArray& dictionary, const QByteArray& data, int level)
{
    const QByteArray packed = deflate(data, level);
    begin(id);
    buffer_ += "<<";
    buffer_ += dictionary;
    buffer_ += "/Filter/FlateDecode/Length ";
    appendInteger(buffer_, packed.size());
    buffer_ += ">>\nstream\n";
    // Large data skips the buffer. What is buffered must go out first to keep the order, and
    // flushed_ must count the data or later offsets would be wrong.
    if (packed.size() > kBlock) {
        flush();
        if (file_.write(packed) != packed.size()) {
            fail();
        }
        flushed_ += packed.size();
    } else {
        buffer_ += packed;
    }
    buffer_ += "\nendstream\nendobj\n";
    flushIfFull();
}

void PdfObjectWriter::finish(int catalog, int info)
{
    // Taken before the table is appended, as startxref must point at its first byte.
    const qint64 xref = flushed_ + buffer_.size();
    buffer_ += "xref\n0 ";
    appendInteger(buffer_, qint64(offsets_.size()));
    buffer_ += "\n0000000000 65535 f \n";
    for (std::size_t i = 1; i < offsets_.size(); ++i) {
        if (offsets_[i] < 0) {
            throw std::logic_error("A reserved PDF object was never written");
        }
        // Each entry must be exactly 20 bytes, including the space before the line break: offset
        // 15 becomes "0000000015 00000 n ".
        buffer_ += QByteArray::number(offsets_[i]).rightJustified(10, '0');
        buffer_ += " 00000 n \n";
    }
    buffer_ += "trailer\n<</Size ";
    appendInteger(buffer_, qint64(offsets_.size()));
    buffer_ += "/Root ";
    appendInteger(buffer_, catalog);
    buffer_ += " 0 R/Info ";
    appendInteger(buffer_, info);
    buffer_ += " 0 R>>\nstartxref\n";
    appendInteger(buffer_, xref);
    buffer_ += "\n%%EOF\n";
    flush();
    // QFile buffers as well, so a write error may only show here.
    if (!file_.flush()) {
        fail();
    }
    file_.close();
}

void PdfObjectWriter::flushIfFull()
{
    if (buffer_.size() >= kBlock) {
        flush();
    }
}

void PdfObjectWriter::flush()
{
    if (file_.write(buffer_) != buffer_.size()) {
        fail();
    }
    flushed_ += buffer_.size();
    buffer_.resize(0);  // keeps the allocation for the next block
}

void PdfObjectWriter::fail() const
{
    throw std::runtime_error(
        QStringLiteral("Cannot write the PDF file %1").arg(file_.fileName()).toStdString());
}

}  // namespace orvane::reports::pdf
