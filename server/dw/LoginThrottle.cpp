/*
 * Keeps failure counts and lock times in one map, under one key for the account at an address and
 * another for the address alone. The caller asks wait() before checking a password and reports the
 * outcome with failed() or succeeded(). These three take the mutex, while fail() and forgetOld()
 * expect it to be held already.
 */
#include "LoginThrottle.h"

#include <algorithm>

namespace orvane::dw {

namespace {
constexpr int kFreeFailures = 2;
constexpr std::chrono::seconds kLongestWait{300};
constexpr std::size_t kMaxEntries = 10000;

QString userKey(const QString& user, const QString& address)
{
    return QStringLiteral("u:") + address + QLatin1Char(' ') + user;
}
QString addressKey(const QString& address)
{
    return QStringLiteral("a:") + address;
}
}  // namespace

std::chrono::seconds LoginThrottle::wait(const QString& user, const QString& address)
{
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    std::chrono::seconds longest{0};
    for (const QString& key : {userKey(user, address), addressKey(address)}) {
        const auto found = entries_.find(key);
        if (found != entries_.end() && found->second.lockedUntil > now) {
            // Rounded up: 0.2 s left is reported as 1 s, since zero would tell the caller that an
            // attempt may be checked.
            const auto left = std::chrono::ceil<std::chrono::seconds>(found->second.lockedUntil - now);
            longest = std::max(longest, left);
        }
    }
    return longest;
}

void LoginThrottle::fail(Entry& entry, Clock::time_point now)
{
    ++entry.failures;
    entry.last = now;
    if (entry.failures > kFreeFailures) {
        // The third failure gives 0 doublings and 1 s, the fourth 2 s, the eleventh 256 s and the
        // twelfth 512 s, cut to 300 s. The limit of 16 keeps the shift in range however long the
        // row of failures grows.
        const int doublings = std::min(entry.failures - kFreeFailures - 1, 16);
        entry.lockedUntil = now + std::min(std::chrono::seconds(1LL << doublings), kLongestWait);
    }
}

void LoginThrottle::failed(const QString& user, const QString& address)
{
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    forgetOld(now);
    fail(entries_[userKey(user, address)], now);
    fail(entries_[addressKey(address)], now);
}

void LoginThrottle::succeeded(const QString& user, const QString& address)
{
    std::lock_guard lock(mutex_);
    entries_.erase(userKey(user, address));
    entries_.erase(addressKey(address));
}

void LoginThrottle::forgetOld(Clock::time_point now)
{
    if (entries_.size() < kMaxEntries)
        return;
    std::erase_if(entries_, [&](const auto& item) {
        return item.second.lockedUntil < now && now - item.second.last > std::chrono::hours(1);
    });
}

}  // namespace orvane::dw
