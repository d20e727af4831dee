#pragma once

#include <QString>

#include <optional>
#include <string>

namespace orvane::portal {

// The packages offered for download, as files directly in one folder, each
// beside its detached signature <name>.sig made by the maker's key. Only plain
// names are served or accepted: letters, digits, ".", "_" and "-", starting
// with a letter or digit, no "..", no folders; so no request reaches a file
// outside the folder. Uploads are stored unsigned in the folder's incoming/
// folder, never over a published package: the maker signs one there and moves
// it, with its signature, into the folder to offer it.
class PackageStore {
public:
    explicit PackageStore(QString folder) : folder_(std::move(folder)) {}

    static bool safeName(const QString& name);

    // The path of an existing signed package or of a signature; nothing for
    // an unsafe or unknown name, or for a package without its signature.
    std::optional<QString> find(const QString& name) const;

    // Stores an uploaded package under its name in incoming/ (written whole,
    // then renamed over any earlier upload). The name must be safe and end in ".zip", and the
    // content must be a zip archive. Throws std::invalid_argument for a
    // refused package and std::runtime_error for a failed write.
    void store(const QString& name, const std::string& content) const;

private:
    QString folder_;
};

}  // namespace orvane::portal
