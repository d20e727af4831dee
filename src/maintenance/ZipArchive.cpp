/*
 * Converts between the bytes of a zip file and a set of named contents, wholly in memory, through
 * libzip buffer sources. The unique_ptr deleters release the libzip handles when an exception
 * leaves read or write. In both, the source is declared before the archive and given an extra
 * reference, so that it outlives the archive handle.
 */
#include "maintenance/ZipArchive.h"

#include <zip.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace orvane::ZipArchive {

namespace {

[[noreturn]] void fail(const std::string& what, zip_error_t* error)
{
    // Copied before zip_error_fini, which may free the text that zip_error_strerror returned.
    const std::string reason = zip_error_strerror(error);
    zip_error_fini(error);
    throw std::runtime_error(what + ": " + reason);
}

struct SourceCloser {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
struct ArchiveDiscarder {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

Entries read(const QByteArray& zip)
{
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceCloser> source(
        zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &error));
    if (!source)
        fail("not a zip archive", &error);
    std::unique_ptr<zip_t, ArchiveDiscarder> archive(
        zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive)
        fail("not a zip archive", &error);
    zip_source_keep(source.get());  // the archive holds it now, and so do we

    Entries entries;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0)
            throw std::runtime_error(std::string("cannot read the zip archive: ") +
                                     zip_strerror(archive.get()));
        const QString name = QString::fromUtf8(stat.name);
        // A name ending in a slash is a directory entry, which has no content to return.
        if (name.endsWith(QLatin1Char('/')))
            continue;
        std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        QByteArray content(qsizetype(stat.size), Qt::Uninitialized);
        // The buffer starts uninitialised, so a read that does not fill it must throw: with a size
        // of 100, a result of 60 or -1 is refused. The null test comes first because
        // zip_fopen_index may have failed.
        if (!file || zip_fread(file.get(), content.data(), stat.size) != zip_int64_t(stat.size))
            throw std::runtime_error("cannot read " + name.toStdString() +
                                     " of the zip archive: " + zip_strerror(archive.get()));
        entries[name] = content;
    }
    return entries;
}

QByteArray write(const Entries& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceCloser> target(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!target)
        fail("cannot make a zip archive", &error);
    std::unique_ptr<zip_t, ArchiveDiscarder> archive(
        zip_open_from_source(target.get(), ZIP_TRUNCATE, &error));
    if (!archive)
        fail("cannot make a zip archive", &error);
    // zip_close gives up the archive's reference; this one keeps the buffer for reading back
    // below.
    zip_source_keep(target.get());
    for (const auto& [name, content] : entries) {
        // The final 0 leaves the bytes with the caller. libzip reads them in zip_close, so the
        // contents must stay unchanged until then.
        zip_source_t* data =
            zip_source_buffer(archive.get(), content.constData(), zip_uint64_t(content.size()), 0);
        if (!data || zip_file_add(archive.get(), name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes the source over on success; after a failure it is still ours to
            // free.
            zip_source_free(data);
            throw std::runtime_error("cannot add " + name.toStdString() +
                                     " to the zip archive: " + zip_strerror(archive.get()));
        }
    }
    if (zip_close(archive.get()) != 0)
        throw std::runtime_error(std::string("cannot write the zip archive: ") + zip_strerror(archive.get()));
    // A successful zip_close has freed the handle, so the deleter must not touch it. After a
    // failed one the handle is still valid, and the deleter discards it.
    archive.release();  // closed
    zip_stat_t stat;
    // The source now holds the finished archive; its size is needed for the buffer, and it must be
    // opened before it is read.
    if (zip_source_stat(target.get(), &stat) != 0 || zip_source_open(target.get()) != 0)
        throw std::runtime_error("cannot read back the zip archive");
    QByteArray zip(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(target.get(), zip.data(), stat.size);
    zip_source_close(target.get());
    if (read != zip_int64_t(stat.size))
        throw std::runtime_error("cannot read back the zip archive");
    return zip;
}

}  // namespace orvane::ZipArchive
