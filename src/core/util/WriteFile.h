#pragma once

#include <QByteArray>
#include <QString>

namespace orvane {

// Writes bytes to a file in one piece (a half-written file never stays);
// throws std::runtime_error naming the file when it cannot be written.
void writeFileBytes(const QString& path, const QByteArray& bytes);

}  // namespace orvane
