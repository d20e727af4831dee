#pragma once

#include <QString>

#include <optional>
#include <string>

namespace orvane::portal {

// The definition packages offered for download, as files directly in one
// folder. Only plain names are served or accepted: letters, digits, ".",
// "_" and "-", starting with a letter or digit, no "..", no folders; so no
// request reaches a file outside the folder.
class PackageStore {
public:
    explicit PackageStore(QString folder) : folder_(std::move(folder)) {}

    static bool safeName(const QString& name);

    // The path of an existing package; nothing for an unsafe or unknown name.
    std::optional<QString> find(const QString& name) const;

    // Stores an uploaded package under its name (written whole, then renamed
    // over any earlier one). The name must be safe and end in ".zip", and the
    // content must be a zip archive. Throws std::invalid_argument for a
    // refused package and std::runtime_error for a failed write.
    void store(const QString& name, const std::string& content) const;

private:
    QString folder_;
};

}  // namespace orvane::portal
