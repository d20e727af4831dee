/*
 * Small file-system helpers: deleting by wildcard, finding standard folders, and translating
 * file-dialog filters to Qt's form. The folder paths use "/" on every platform; only
 * GetTempFolder() adds one at the end.
 */
#include "core/util/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace orvane {

// Wildcards work in the last part of the mask only, and a relative mask starts from the current
// directory. False means that nothing matched or that a file could not be removed; in the second
// case the files before it, in name order, are already gone.
bool DeleteFiles(const QString& mask)
{
    const QFileInfo full(QDir::current().absoluteFilePath(mask));
    QDir folder = full.absoluteDir();
    const QFileInfoList matches =
        folder.entryInfoList({full.fileName()}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    if (matches.isEmpty())
        return false;
    for (const QFileInfo& entry : matches) {
        if (!QFile::remove(entry.absoluteFilePath()))
            return false;
    }
    return true;
}

QString GetTempFolder()
{
    const QString path = QDir::tempPath();
    // So callers can append a file name directly: "/tmp" becomes "/tmp/".
    return path.endsWith(u'/') ? path : path + u'/';
}

QString GetSpecialFolder(SpecialFolder folder)
{
    switch (folder) {
        case SpecialFolder::CommonAppData:
#ifdef Q_OS_WIN
            return QDir::fromNativeSeparators(
                qEnvironmentVariable("ProgramData", QStringLiteral("C:\\ProgramData")));
#else
            return QStringLiteral("/var/lib");
#endif
        case SpecialFolder::AppData:
#ifdef Q_OS_WIN
            return QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
#else
            return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#endif
        case SpecialFolder::LocalAppData:
            return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        case SpecialFolder::Documents:
            return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        case SpecialFolder::Desktop:
            return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    }
    // Reached only by a value outside the enumeration.
    return {};
}

// Takes caption|patterns pairs: "Text|*.txt;*.csv|All|*.*" becomes "Text (*.txt *.csv);;All
// (*.*)". Text without a "|" is returned unchanged.
QString qtFileFilter(const QString& pairs)
{
    if (!pairs.contains(u'|'))
        return pairs;
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    // Steps by pairs; a last caption without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        filters << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(u' '));
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace orvane
