#pragma once

#include "DwSession.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace orvane::dw {

// The open sessions by token, at most `capacity` of them. A session unused
// for `idle` is closed (its transaction rolled back, its locks released) by
// expire(), which the server calls periodically, or when it is next looked
// up. Thread-safe.
class SessionRegistry {
public:
    SessionRegistry(int capacity, std::chrono::seconds idle);

    // A new session for a signed-in account; nullptr when the server is full.
    // Throws DatabaseError when the database connection fails.
    std::shared_ptr<DwSession> open(const QString& account, const std::string& credential,
                                    const QString& address, int wire, const MysqlParams& database,
                                    std::chrono::seconds statementTimeout);
    // The live session of a token, marked as used now; nullptr when unknown
    // or expired.
    std::shared_ptr<DwSession> find(const std::string& token);
    // Marks a session used now (at the end of a request).
    void touch(const std::string& token);
    void close(const std::string& token);
    // Closes the session when no request of it runs now and it holds a
    // transaction or named locks: its client is gone mid-save, and what it
    // holds would keep every other workstation waiting until it idled out.
    void closeIfUnfinished(const std::string& token);
    // Closes every session of which `revoked` says true.
    void closeWhere(const std::function<bool(const DwSession&)>& revoked);
    void expire();
    void closeAll();
    int size();

    static std::string newToken();

private:
    struct Slot {
        std::shared_ptr<DwSession> session;
        DwSession::Clock::time_point lastUsed;
    };
    bool isIdle(const Slot& slot, DwSession::Clock::time_point now) const;

    const int capacity_;
    const std::chrono::seconds idle_;
    std::mutex mutex_;
    std::map<std::string, Slot> slots_;
};

}  // namespace orvane::dw
