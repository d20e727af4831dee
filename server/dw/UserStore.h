#pragma once

#include <QString>

#include <map>
#include <mutex>
#include <optional>
#include <semaphore>

namespace orvane::dw {

// The accounts that may sign in, kept in a JSON file as
// {"version":1,"users":{"name":"<libsodium crypto_pwhash_str hash>"}}.
// Passwords are never stored; the file is written with owner-only access.
// The server reads the file again when it has changed (one stat per look-up
// tells), so accounts added with `orvane-dw user add` work without a
// restart, and a removed one stops at its next call. Thread-safe.
class UserStore {
public:
    explicit UserStore(QString path);

    // The account's credential (its stored hash) when the account exists and
    // the password is its own; nullopt otherwise. Takes about as long for an
    // unknown account; at most two checks run at once (each uses the hash's
    // memory).
    std::optional<std::string> verify(const QString& user, const QString& password);
    // The account's credential now; "" when it no longer exists. A session
    // signed in under another credential has lost its right to continue
    // (the account was removed or its password changed).
    std::string credential(const QString& user);

    // Editing (the user sub-commands); throw std::runtime_error with the reason.
    void add(const QString& user, const QString& password);
    void setPassword(const QString& user, const QString& password);
    void remove(const QString& user);
    bool contains(const QString& user);

    static QString hash(const QString& password);

private:
    // What tells that the file was replaced or written; all zero when it
    // does not exist.
    struct Stamp {
        long long inode = 0;
        long long size = 0;
        long long modified = 0;  // nanoseconds
        long long changed = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp() const;
    void reloadIfChanged();
    void reloadIfChanged(const Stamp& now);
    void save() const;

    QString path_;
    std::string nativePath_;
    std::mutex mutex_;
    std::map<QString, std::string> hashes_;
    Stamp loaded_;
    std::counting_semaphore<2> checks_{2};
};

}  // namespace orvane::dw
