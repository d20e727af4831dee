/*
 * Takes a package name through checks, download, signature check and saving, and builds the
 * commands that install the saved file. A failure at any step of fetch() throws, so a path is
 * returned only once the file is committed.
 */
#include "maintenance/ClientUpdate.h"

#include "core/util/UserError.h"
#include "maintenance/PackageDownload.h"
#include "maintenance/PackageSignature.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace orvane::ClientUpdate {

QString fetch(const ServiceClient& service, const QString& name, const QString& publicKey,
              const QString& folder)
{
    // The first character must be a letter or digit and no slash is allowed, so the file lands
    // directly in the folder: "client_1.2.deb" matches, "../client.deb" does not.
    static const QRegularExpression plainDeb(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._+-]{0,127}\\.deb$"));
    if (name.isEmpty() || name == QLatin1String("0"))
        throw UserError(QStringLiteral("เว็บเซอร์วิสไม่ได้ระบุแฟ้มติดตั้งรุ่นใหม่"));
    // The pattern alone would let "a..b.deb" through; the second test refuses it.
    if (!plainDeb.match(name).hasMatch() || name.contains(QLatin1String("..")))
        throw UserError(QStringLiteral("ชื่อแฟ้มติดตั้ง \"%1\" ไม่ใช่แฟ้ม .deb").arg(name));
    const auto package = downloadSigned(service, name);
    if (!package)
        throw UserError(QStringLiteral("ดาวน์โหลด %1 ไม่ได้ ตรวจสอบการเชื่อมต่ออินเทอร์เน็ต").arg(name));
    // Comes before the file is opened, so content that fails the check never reaches the folder.
    PackageSignature::check(name, package->content, package->signature, publicKey);
    const QString path = QDir(folder).filePath(name);
    // QSaveFile writes to a temporary file and renames it on commit(), so a failed or short write
    // leaves an earlier file of that name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(package->content) != package->content.size() ||
        !file.commit())
        throw UserError(QStringLiteral("บันทึก %1 ไม่ได้: %2").arg(path, file.errorString()));
    return path;
}

std::optional<Command> installCommand(const QString& packagePath)
{
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    if (pkexec.isEmpty())
        return std::nullopt;
    // apt-get takes a file when its path has a "/", and brings the package's
    // dependencies with it.
    return Command{pkexec,
                   {QStringLiteral("apt-get"), QStringLiteral("install"), QStringLiteral("-y"),
                    QDir(packagePath).absolutePath()}};
}

// Has no -y, unlike installCommand(), so apt-get can ask the person before it goes on.
QString manualCommand(const QString& packagePath)
{
    return QStringLiteral("sudo apt-get install %1").arg(QDir(packagePath).absolutePath());
}

}  // namespace orvane::ClientUpdate
