#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvane {

class ServiceClient;

// A file of the web service's packages folder and its detached signature.
struct SignedFile {
    QString name;
    QByteArray content;
    QByteArray signature;  // empty when the service offers none
};

// GET of "download/web_source/<name>" and of "<name>.sig"; nothing when the
// package itself cannot be downloaded.
std::optional<SignedFile> downloadSigned(const ServiceClient& service, const QString& name);

// The file and <file>.sig beside it (an empty signature when there is none).
// Throws std::runtime_error when the file cannot be read.
SignedFile readSigned(const QString& path);

}  // namespace orvane
