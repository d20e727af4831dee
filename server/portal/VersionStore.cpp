/*
 * Keeps each program's current version, download command and publication history as small text
 * files. Reads go through firstLine() without a lock, which works for versions because publish()
 * replaces the version file in one rename. Writers take writing_, so one publication is finished
 * before the next begins.
 */
#include "VersionStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <stdexcept>

namespace orvane::portal {

namespace {

QString printable(QString text, qsizetype maxLength)
{
    text.truncate(maxLength);
    // Tabs separate the history fields, so a tab or line break inside a value would shift them or
    // split the line.
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return text;
}

}  // namespace

bool VersionStore::validProgramName(const QString& name)
{
    // No dot or slash can match, so the name cannot lead out of the folder. Each thread compiles
    // its own pattern once.
    thread_local const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(name).hasMatch();
}

bool VersionStore::validVersion(const QString& version)
{
    thread_local const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._+-]{0,31}$"));
    return pattern.match(version).hasMatch();
}

std::optional<QString> VersionStore::firstLine(const QString& program, const char* suffix) const
{
    if (!validProgramName(program))
        return std::nullopt;
    QFile file(QDir(folder_).filePath(program + QLatin1String(suffix)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
    // A blank first line counts the same as a missing file.
    return line.isEmpty() ? std::nullopt : std::optional<QString>(line);
}

std::optional<QString> VersionStore::currentVersion(const QString& program) const
{
    return firstLine(program, ".version");
}

std::optional<QString> VersionStore::downloadCommand(const QString& program) const
{
    return firstLine(program, ".download");
}

void VersionStore::publish(const QString& program, const QString& version, const QString& exeName,
                           const QString& from)
{
    if (!validProgramName(program) || !validVersion(version))
        throw std::runtime_error("not a program name and version");
    const QDir dir(folder_);
    // The lock covers both files, so history lines follow the order in which versions became
    // current.
    const std::lock_guard lock(writing_);
    if (!dir.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot create the versions folder " + folder_.toStdString());

    // If opening, writing or committing fails, the old version file stays as it was.
    QSaveFile current(dir.filePath(program + QLatin1String(".version")));
    if (!current.open(QIODevice::WriteOnly) || current.write(version.toUtf8() + '\n') < 0 ||
        !current.commit())
        throw std::runtime_error("cannot write " + current.fileName().toStdString());

    // Opened only after the commit, so a failed version write leaves no history line.
    QFile history(dir.filePath(program + QLatin1String(".history")));
    if (!history.open(QIODevice::Append))
        throw std::runtime_error("cannot write " + history.fileName().toStdString());
    const QString line = QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QLatin1Char('\t') + version +
                         QLatin1Char('\t') + printable(exeName, 260) + QLatin1Char('\t') +
                         printable(from, 64);
    history.write(line.toUtf8() + '\n');
}

}  // namespace orvane::portal
