#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

class ServiceClient;

// What orvane-update does with the package name the web service gives the
// version window: download the client's Debian package and its signature,
// check the signature, and install it through the system's package tool.
namespace ClientUpdate {

// Downloads <name> and <name>.sig from the service's packages, checks the
// signature against the public key and writes the package into `folder`.
// Returns its path. Throws UserError: no package named ("0": the service
// had none), not a plain .deb name, the download failed, or the signature
// is missing or does not hold.
QString fetch(const ServiceClient& service, const QString& name, const QString& publicKey,
              const QString& folder);

struct Command {
    QString program;
    QStringList arguments;
};
// The command that installs a package file under the desktop's privilege
// prompt (pkexec with apt-get); nothing when this system has no pkexec.
std::optional<Command> installCommand(const QString& packagePath);
// The command a person types instead.
QString manualCommand(const QString& packagePath);

}  // namespace ClientUpdate
}  // namespace orvane
