#pragma once

#include <QString>

#include <stdexcept>

namespace orvane {

// A database or data-centre server error, carrying the server's own message
// up to the standard error box (or the HTTP error reply). LocalSource and
// DwSource raise the same type.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, int code = 0, const QString& sqlState = {});
    QString message() const { return message_; }
    int code() const { return code_; }         // server error number, 0 when none
    QString sqlState() const { return sqlState_; }

private:
    QString message_;
    int code_;
    QString sqlState_;
};

}  // namespace orvane
