/*
 * Gives std::runtime_error the message as UTF-8 and keeps the Unicode original.
 */
#include "core/db/DatabaseError.h"

namespace orvane {

DatabaseError::DatabaseError(const QString& message, int code, const QString& sqlState)
    : std::runtime_error(message.toStdString()), message_(message), code_(code), sqlState_(sqlState)
{
}

}  // namespace orvane
