/*
 * Gets a package together with its detached signature, either from the web service or from disk.
 * Both ways pair "<name>" with "<name>.sig" and leave the signature empty when it cannot be had.
 * Nothing is verified here; that is a separate step on the content and signature returned.
 */
#include "maintenance/PackageDownload.h"

#include "maintenance/ServiceClient.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace orvane {

namespace {
const QString kDownloadPath = QStringLiteral("download/web_source/");
const QString kSignature = QStringLiteral(".sig");
}  // namespace

std::optional<SignedFile> downloadSigned(const ServiceClient& service, const QString& name)
{
    auto content = service.get(kDownloadPath + name);
    if (!content)
        return std::nullopt;
    // A failed signature request does not fail the download: the package comes back with an empty
    // signature.
    return SignedFile{name, std::move(*content),
                      service.get(kDownloadPath + name + kSignature).value_or(QByteArray())};
}

SignedFile readSigned(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    // Only the file name is kept, without its folder, as for a downloaded package.
    SignedFile signedFile{QFileInfo(path).fileName(), file.readAll(), {}};
    QFile signature(path + kSignature);
    if (signature.open(QIODevice::ReadOnly))
        signedFile.signature = signature.readAll();
    return signedFile;
}

}  // namespace orvane
