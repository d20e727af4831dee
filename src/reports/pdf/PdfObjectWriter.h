#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

namespace orvane::reports::pdf {

// Writes the numbered objects of one PDF file and, at the end, their cross
// reference table and trailer. Output collects in a large buffer that goes
// to the file in big blocks: the file is not touched a few bytes at a time.
class PdfObjectWriter {
public:
    // Opens `path` for writing and writes the header; throws
    // std::runtime_error when it cannot be written.
    explicit PdfObjectWriter(const QString& path);

    // A number for an object that is written later.
    int reserve();

    // Writes object `id` whose value is `body` (a dictionary, an array...).
    void object(int id, const QByteArray& body);
    // Writes object `id` as a stream: `dictionary` holds the entries besides
    // /Length and /Filter, without the << >>. The data is deflated at
    // `level` (zlib's 1 to 9).
    void stream(int id, const QByteArray& dictionary, const QByteArray& data, int level);

    // Writes the cross reference table and the trailer naming the catalog and
    // the information dictionary, and closes the file; throws
    // std::runtime_error when the file could not be written.
    void finish(int catalog, int info);

private:
    void begin(int id);
    void flushIfFull();
    void flush();
    [[noreturn]] void fail() const;

    QFile file_;
    QByteArray buffer_;
    qint64 flushed_ = 0;
    std::vector<qint64> offsets_{0};  // by object number; object 0 is the free list's head
};

// `data` in the zlib format that /FlateDecode reads.
QByteArray deflate(const QByteArray& data, int level);

}  // namespace orvane::reports::pdf
