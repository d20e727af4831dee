#pragma once

#include <QString>

#include <chrono>
#include <map>
#include <mutex>

namespace orvane::dw {

// Counts failed sign-ins per account at a client address, and per client
// address. From the third failure in a row on either, further attempts are
// refused without a check for a time that doubles with each failure (1 s up
// to 5 minutes); a success clears both counts. An account is never locked
// as such: wrong passwords sent from elsewhere do not lock out the unit's
// own workstations. Thread-safe.
class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;

    // Zero when an attempt may be checked, else how long the caller must wait.
    std::chrono::seconds wait(const QString& user, const QString& address);
    void failed(const QString& user, const QString& address);
    void succeeded(const QString& user, const QString& address);

private:
    struct Entry {
        int failures = 0;
        Clock::time_point lockedUntil;
        Clock::time_point last;
    };
    void fail(Entry& entry, Clock::time_point now);
    void forgetOld(Clock::time_point now);

    std::mutex mutex_;
    std::map<QString, Entry> entries_;
};

}  // namespace orvane::dw
