/*
 * Finds packages for download in one folder and writes uploads to its incoming subfolder. Both
 * ways in check the name with safeName before building a path from it. Since find looks directly
 * in the main folder, an upload is not offered until it has been moved there.
 */
#include "PackageStore.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <stdexcept>

namespace orvane::portal {

bool PackageStore::safeName(const QString& name)
{
    thread_local const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,127}$"));
    return pattern.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

std::optional<QString> PackageStore::find(const QString& name) const
{
    if (!safeName(name))
        return std::nullopt;
    // Folders and symbolic links do not count as packages, even under an acceptable name.
    const auto plainFile = [&](const QString& fileName) {
        const QFileInfo file(QDir(folder_).filePath(fileName));
        return file.isFile() && !file.isSymLink();
    };
    // Downloaded code is run: nothing unsigned is offered.
    const QString signature = QStringLiteral(".sig");
    // A name ending in .sig needs just its own file; for "a.zip" both "a.zip" and "a.zip.sig" must
    // exist.
    if (!plainFile(name) || (!name.endsWith(signature) && !plainFile(name + signature)))
        return std::nullopt;
    return QDir(folder_).filePath(name);
}

void PackageStore::store(const QString& name, const std::string& content) const
{
    if (!safeName(name) || !name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        throw std::invalid_argument("the package name must be a plain file name ending in .zip");
    // Local file header, or the end record of an empty archive.
    if (content.rfind("PK\x03\x04", 0) != 0 && content.rfind("PK\x05\x06", 0) != 0)
        throw std::invalid_argument("the package is not a zip archive");
    const QDir dir(QDir(folder_).filePath(QStringLiteral("incoming")));
    if (!dir.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot create the folder " + dir.path().toStdString());
    // QSaveFile writes to a temporary file that commit renames into place, so a failed write
    // leaves an earlier upload of that name as it was.
    QSaveFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content.data(), qint64(content.size())) < 0 ||
        !file.commit())
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
}

}  // namespace orvane::portal
