#pragma once

#include <QString>

#include <mutex>
#include <optional>

namespace orvane::portal {

// The published versions, one set of files per program in the versions
// folder: <program>.version (the current version, one line),
// <program>.download (the command line the client gives its updater) and
// <program>.history (one line per publication). Program names are letters,
// digits, "_" and "-"; any other name is unknown.
class VersionStore {
public:
    explicit VersionStore(QString folder) : folder_(std::move(folder)) {}

    static bool validProgramName(const QString& name);
    static bool validVersion(const QString& version);

    std::optional<QString> currentVersion(const QString& program) const;
    std::optional<QString> downloadCommand(const QString& program) const;

    // Makes `version` the current one (written whole, then renamed into
    // place) and adds a history line. Throws std::runtime_error on a bad
    // name or a failed write.
    void publish(const QString& program, const QString& version, const QString& exeName, const QString& from);

private:
    std::optional<QString> firstLine(const QString& program, const char* suffix) const;

    QString folder_;
    std::mutex writing_;
};

}  // namespace orvane::portal
