/*
 * Keeps the accounts in memory as a copy of the users file and compares the file's stamp before
 * each use to decide whether to read it again. Look-ups go through credential(), and verify()
 * builds on it; edits reload, change the map and write the whole file back. The mutex guards the
 * map and the loaded stamp, so both reloadIfChanged() and save() run with it held. Password checks
 * run outside it, limited by a semaphore of their own.
 */
#include "UserStore.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

#include <sodium.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace orvane::dw {

using nlohmann::json;

UserStore::UserStore(QString path)
    : path_(std::move(path)), nativePath_(QFile::encodeName(path_).toStdString())
{
    // libsodium has to be initialised before the hashing functions are used. A missing file then
    // gives a store without accounts, but an unreadable or malformed one makes the constructor
    // throw.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
    std::lock_guard lock(mutex_);
    reloadIfChanged();
}

// The string holds the salt and cost settings along with the hash, so checking needs nothing else.
// The salt is random: setting the same password again still gives a different credential.
QString UserStore::hash(const QString& password)
{
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing the password");
    return QString::fromLatin1(out);
}

UserStore::Stamp UserStore::stamp() const
{
    struct stat info {};
    if (::stat(nativePath_.c_str(), &info) != 0)
        return {};
    constexpr long long kNano = 1'000'000'000;
    // A replaced file shows by its inode, and one rewritten in place by its times, even if the
    // size stays the same. Times are joined into nanoseconds: 2 s and 5 ns give 2000000005.
    return {(long long)info.st_ino, (long long)info.st_size,
            info.st_mtim.tv_sec * kNano + info.st_mtim.tv_nsec,
            info.st_ctim.tv_sec * kNano + info.st_ctim.tv_nsec};
}

void UserStore::reloadIfChanged()
{
    reloadIfChanged(stamp());
}

// `now` must be taken before the file is read. If the file changes in between, loaded_ keeps the
// older stamp and the next call reads again; a stamp taken afterwards could hide that change.
void UserStore::reloadIfChanged(const Stamp& now)
{
    // Without a file there are no accounts, so those loaded earlier stop working too.
    if (now == Stamp{}) {
        hashes_.clear();
        loaded_ = {};
        return;
    }
    if (now == loaded_)
        return;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the users file " + path_.toStdString());
    const QByteArray bytes = file.readAll();
    // With exceptions turned off, bad JSON gives a discarded value, which fails the is_object()
    // test below. The accounts in memory and loaded_ are still untouched at that point.
    const json root = json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (!root.is_object() || !root.contains("users") || !root["users"].is_object())
        throw std::runtime_error("the users file " + path_.toStdString() + " is not a users file");
    hashes_.clear();
    for (const auto& [name, hash] : root["users"].items())
        hashes_[QString::fromStdString(name)] = hash.get<std::string>();
    loaded_ = now;
}

void UserStore::save() const
{
    json users = json::object();
    for (const auto& [name, hash] : hashes_)
        users[name.toStdString()] = hash;
    const QByteArray bytes = QByteArray::fromStdString(json{{"version", 1}, {"users", users}}.dump(2) + "\n");
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a reader sees
    // either the old accounts or the new ones. A failed write() also makes commit() fail, which is
    // why its result is tested only there.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the users file " + path_.toStdString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    if (!file.commit())
        throw std::runtime_error("cannot write the users file " + path_.toStdString());
}

std::string UserStore::credential(const QString& user)
{
    // Asked on every call: the stat runs outside the lock.
    const Stamp now = stamp();
    std::lock_guard lock(mutex_);
    reloadIfChanged(now);
    const auto found = hashes_.find(user);
    return found == hashes_.end() ? std::string() : found->second;
}

std::optional<std::string> UserStore::verify(const QString& user, const QString& password)
{
    const std::string stored = credential(user);
    // An unknown account is checked against a hash of its own so that it
    // answers no sooner than a known one.
    static const std::string unknown = hash(QStringLiteral("no such account")).toStdString();
    const bool known = !stored.empty();
    const QByteArray bytes = password.toUtf8();
    // Held only around the hash check, which is slow and takes much memory. mutex_ is free
    // meanwhile, so other look-ups go on.
    checks_.acquire();
    const bool match = crypto_pwhash_str_verify(known ? stored.c_str() : unknown.c_str(), bytes.constData(),
                                                bytes.size()) == 0;
    checks_.release();
    // A match alone is not enough: for a missing account, the very text that `unknown` was hashed
    // from would match.
    return known && match ? std::optional(stored) : std::nullopt;
}

bool UserStore::contains(const QString& user)
{
    std::lock_guard lock(mutex_);
    reloadIfChanged();
    return hashes_.count(user) != 0;
}

void UserStore::add(const QString& user, const QString& password)
{
    if (user.trimmed().isEmpty() || user != user.trimmed())
        throw std::runtime_error("an account name must not be empty or start or end with blanks");
    if (password.isEmpty())
        throw std::runtime_error("the password must not be empty");
    std::lock_guard lock(mutex_);
    // Reloading first carries accounts changed by another process into the file that save()
    // rewrites as a whole.
    reloadIfChanged();
    if (hashes_.count(user))
        throw std::runtime_error("the account " + user.toStdString() + " exists already");
    hashes_[user] = hash(password).toStdString();
    save();
}

void UserStore::setPassword(const QString& user, const QString& password)
{
    if (password.isEmpty())
        throw std::runtime_error("the password must not be empty");
    std::lock_guard lock(mutex_);
    reloadIfChanged();
    if (!hashes_.count(user))
        throw std::runtime_error("there is no account " + user.toStdString());
    hashes_[user] = hash(password).toStdString();
    save();
}

void UserStore::remove(const QString& user)
{
    std::lock_guard lock(mutex_);
    reloadIfChanged();
    if (!hashes_.erase(user))
        throw std::runtime_error("there is no account " + user.toStdString());
    save();
}

}  // namespace orvane::dw
