/*
 * Writes through QSaveFile, which replaces the target only at commit(); after a failed open or
 * short write an existing file keeps its content.
 */
#include "core/util/WriteFile.h"

#include <QSaveFile>

#include <stdexcept>

namespace orvane {

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

}  // namespace orvane
