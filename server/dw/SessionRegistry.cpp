/*
 * Hands out sessions as shared pointers while the map keeps one pointer of its own, so removing a
 * session from the map destroys it only once the last request using it lets go. One mutex guards
 * the map. Methods that remove sessions move them into a local that outlives the lock, because
 * ending a session may take a while and would otherwise hold up look-ups of the others.
 */
#include "SessionRegistry.h"

#include <sodium.h>

#include <vector>

namespace orvane::dw {

SessionRegistry::SessionRegistry(int capacity, std::chrono::seconds idle) : capacity_(capacity), idle_(idle)
{}

// 32 random bytes become 64 hex digits; the array's 65th place is for the terminating zero that
// sodium_bin2hex writes.
std::string SessionRegistry::newToken()
{
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

// A use count of 1 means that only the map holds the session. Callers hold mutex_, so no other
// thread can copy the map's pointer between this test and the removal.
bool SessionRegistry::isIdle(const Slot& slot, DwSession::Clock::time_point now) const
{
    // A session with a request running is in use however long it takes.
    return slot.session.use_count() == 1 && now - slot.lastUsed > idle_;
}

std::shared_ptr<DwSession> SessionRegistry::open(const QString& account, const std::string& credential,
                                                 const QString& address, int wire,
                                                 const MysqlParams& database,
                                                 std::chrono::seconds statementTimeout)
{
    // Idle sessions go first, so that they do not count against the capacity.
    expire();
    {
        std::lock_guard lock(mutex_);
        if (int(slots_.size()) >= capacity_)
            return nullptr;
    }
    auto session = std::make_shared<DwSession>(newToken(), account, credential, address, wire, database,
                                               statementTimeout);
    std::lock_guard lock(mutex_);
    // Counted again because the lock was not held while the session was built, and other sign-ins
    // may have taken the last slot. The first count spares a full server the cost of building one.
    if (int(slots_.size()) >= capacity_)
        return nullptr;
    slots_[session->token()] = Slot{session, DwSession::Clock::now()};
    return session;
}

std::shared_ptr<DwSession> SessionRegistry::find(const std::string& token)
{
    std::shared_ptr<DwSession> stale;  // closed outside the registry's lock
    std::lock_guard lock(mutex_);
    const auto found = slots_.find(token);
    if (found == slots_.end())
        return nullptr;
    const auto now = DwSession::Clock::now();
    if (isIdle(found->second, now)) {
        stale = std::move(found->second.session);
        slots_.erase(found);
        return nullptr;
    }
    found->second.lastUsed = now;
    return found->second.session;
}

void SessionRegistry::touch(const std::string& token)
{
    std::lock_guard lock(mutex_);
    const auto found = slots_.find(token);
    if (found != slots_.end())
        found->second.lastUsed = DwSession::Clock::now();
}

void SessionRegistry::close(const std::string& token)
{
    // Declared before the lock and therefore destroyed after it is released; the same order
    // matters in the other closing methods.
    std::shared_ptr<DwSession> closing;
    std::lock_guard lock(mutex_);
    const auto found = slots_.find(token);
    if (found != slots_.end()) {
        closing = std::move(found->second.session);
        slots_.erase(found);
    }
}

void SessionRegistry::closeIfUnfinished(const std::string& token)
{
    std::shared_ptr<DwSession> closing;
    std::lock_guard lock(mutex_);
    const auto found = slots_.find(token);
    if (found == slots_.end())
        return;
    DwSession& session = *found->second.session;
    // Only tried, not waited for: a running request may keep its session busy for long, and
    // waiting here would block the whole registry.
    std::unique_lock busy(session.busy, std::try_to_lock);
    if (!busy || (!session.source().inTransaction() && session.heldLocks == 0))
        return;
    busy.unlock();
    closing = std::move(found->second.session);
    slots_.erase(found);
}

// The callback runs with mutex_ held, so it must not call back into the registry: the mutex is not
// recursive and the thread would wait for itself.
void SessionRegistry::closeWhere(const std::function<bool(const DwSession&)>& revoked)
{
    std::vector<std::shared_ptr<DwSession>> closing;  // closed outside the registry's lock
    std::lock_guard lock(mutex_);
    for (auto it = slots_.begin(); it != slots_.end();) {
        if (revoked(*it->second.session)) {
            closing.push_back(std::move(it->second.session));
            it = slots_.erase(it);
        } else {
            ++it;
        }
    }
}

void SessionRegistry::expire()
{
    std::vector<std::shared_ptr<DwSession>> closing;
    {
        // The inner block ends the lock before `closing` goes out of scope and the sessions with
        // it.
        std::lock_guard lock(mutex_);
        const auto now = DwSession::Clock::now();
        for (auto it = slots_.begin(); it != slots_.end();) {
            if (isIdle(it->second, now)) {
                closing.push_back(std::move(it->second.session));
                it = slots_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void SessionRegistry::closeAll()
{
    std::map<std::string, Slot> closing;
    std::lock_guard lock(mutex_);
    // The swap empties the registry in one step; sessions that requests still hold live on until
    // those finish.
    closing.swap(slots_);
}

int SessionRegistry::size()
{
    std::lock_guard lock(mutex_);
    return int(slots_.size());
}

}  // namespace orvane::dw
