#pragma once

#include <QString>

#include <cstdio>
#include <mutex>

namespace orvane::dw {

// One line per request that is not a plain read: time, account, client
// address, method and what it ran (the statement as sent, or a change log's
// target and row counts). Bound values, packets and passwords are never
// written.
// Thread-safe; lines are flushed as they are written.
class AuditLog {
public:
    explicit AuditLog(const QString& path);  // empty: standard error
    ~AuditLog();
    AuditLog(const AuditLog&) = delete;
    AuditLog& operator=(const AuditLog&) = delete;

    void write(const QString& account, const QString& address, const QString& method, const QString& what);

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    bool owned_ = false;
};

}  // namespace orvane::dw
