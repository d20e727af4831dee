#pragma once

#include <QString>

#include <stdexcept>

namespace orvane {

// A refusal that arises deep inside an operation and is the user's to act
// on, not a fault: a lock held by another workstation, a quantity or a
// document state that no longer holds under a save's locks, a negative
// adjustment. Carries the Thai text the window's error guard shows; nothing
// of the operation was written when it is thrown from a save.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    QString message() const { return message_; }

private:
    QString message_;
};

}  // namespace orvane
