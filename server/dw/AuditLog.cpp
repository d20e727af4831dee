/*
 * Appends audit lines to a file or, for an empty path, to standard error. The constructor settles
 * the stream once, and owned_ tells the destructor whether it may close it. write builds its whole
 * line before taking the mutex, so threads wait for one another only during the write and flush.
 */
#include "AuditLog.h"

#include <QDateTime>

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace orvane::dw {

namespace {
constexpr qsizetype kLongestStatement = 2000;
}

AuditLog::AuditLog(const QString& path)
{
    if (path.isEmpty()) {
        file_ = stderr;
        return;
    }
    // Who changed what is for the server's administrators: the file is
    // created readable by the server's account only.
    const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    file_ = fd < 0 ? nullptr : fdopen(fd, "a");
    if (!file_) {
        // fdopen takes over the descriptor only when it succeeds.
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("cannot open the audit log " + path.toStdString());
    }
    owned_ = true;
}

AuditLog::~AuditLog()
{
    if (owned_)
        std::fclose(file_);
}

void AuditLog::write(const QString& account, const QString& address, const QString& method,
                     const QString& what)
{
    // Line breaks and tabs become single spaces, so a statement of several lines stays in one line
    // and one column.
    QString text = what.simplified();
    if (text.size() > kLongestStatement)
        text = text.left(kLongestStatement) + QLatin1String("...");
    const QByteArray line = (QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QLatin1Char('\t') +
                             account + QLatin1Char('\t') + address + QLatin1Char('\t') + method +
                             QLatin1Char('\t') + text + QLatin1Char('\n'))
                                .toUtf8();
    std::lock_guard lock(mutex_);
    std::fwrite(line.constData(), 1, std::size_t(line.size()), file_);
    std::fflush(file_);
}

}  // namespace orvane::dw
