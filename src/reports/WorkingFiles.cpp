/*
 * Keeps small files on a best-effort basis: a file that cannot be opened is left alone on writing
 * and read as empty. Text goes through the TIS-620 codec in both directions, so value() can split
 * what writeValues() joined.
 */
#include "reports/WorkingFiles.h"

#include "core/util/Tis620Codec.h"

#include <QFile>

namespace orvane::reports::WorkingFiles {

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
    }
}

void writeText(const QString& path, const QString& text)
{
    try {
        write(path, tis620::encode(text));
    } catch (const UnencodableCharacter&) {
        // The file keeps what it held, as on any write failure.
    }
}

void writeValues(const QDir& folder, const QStringList& values)
{
    QFile::remove(folder.filePath(kValues));
    writeText(folder.filePath(kValues), values.join('\n') + '\n');
}

QString value(const QDir& folder, int index)
{
    QFile file(folder.filePath(kValues));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Values A and B are stored as "A\nB\n" and split into A, B and "".
    const QStringList lines = tis620::decode(file.readAll()).split('\n');
    return index >= 0 && index < lines.size() ? lines[index] : QString();
}

}  // namespace orvane::reports::WorkingFiles
