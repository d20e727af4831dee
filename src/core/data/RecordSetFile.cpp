/*
 * Writes a record set to a file and reads it back, leaving the encoding to the two packet formats
 * and turning file errors into PacketError with the path and the system's reason.
 */
#include "core/data/RecordSetFile.h"

#include "core/data/RecordPacket.h"
#include "core/data/XmlDataPacket.h"

#include <QFile>
#include <QSaveFile>

namespace orvane::RecordSetFile {

namespace {

[[noreturn]] void fileError(const QString& action, const QString& path, const QString& reason)
{
    throw PacketError(QStringLiteral("Cannot %1 %2: %3").arg(action, path, reason).toStdString());
}

}  // namespace

void save(const RecordSet& set, const QString& path)
{
    const bool xml = path.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive);
    const QByteArray bytes = xml ? XmlDataPacket::write(set) : RecordPacket::write(set);
    // QSaveFile writes to a temporary file that replaces the target only at commit(), so a failed
    // write leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fileError(QStringLiteral("write"), path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        fileError(QStringLiteral("write"), path, file.errorString());
}

RecordSet load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fileError(QStringLiteral("read"), path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (RecordPacket::looksLikePacket(bytes))
        return RecordPacket::read(bytes);
    // A UTF-8 byte order mark is not white space, so trimmed() does not remove it and it needs a
    // test of its own.
    if (bytes.trimmed().startsWith('<') || bytes.startsWith("\xEF\xBB\xBF<"))
        return XmlDataPacket::read(bytes);
    throw PacketError(
        QStringLiteral("%1 holds neither a record packet nor an XML data packet").arg(path).toStdString());
}

}  // namespace orvane::RecordSetFile
