#pragma once

#include "maintenance/ServiceClient.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace orvane {

class DeploymentSettings;
class UiServices;

// What the version window shows and does: the running version beside the
// one the web service publishes, the updater started when they differ, and
// (for the maker) the running version published as the current one.
class VersionUpdate {
public:
    // Starts a program with its arguments in a folder, detached and without a
    // shell; false when it could not be started.
    using Launcher =
        std::function<bool(const QString& program, const QStringList& arguments, const QString& folder)>;

    struct Client {
        QString programName;     // sent as program_name
        QString runningVersion;  // the executable's file version
        QString executablePath;  // sent as exe_name
    };

    VersionUpdate(const DeploymentSettings& deployment, Client client, UiServices& ui, Launcher launcher);

    // Asks the web service for the current version ("0" when it cannot be asked).
    void open();
    const QString& runningVersion() const { return client_.runningVersion; }
    const QString& currentVersion() const { return currentVersion_; }
    bool downloadEnabled() const { return currentVersion_ != client_.runningVersion; }

    // Asks for the updater's command line ("0" when it cannot be asked) and
    // starts the updater from the client's folder with it, split into
    // arguments. The text shown in the memo; the client closes afterwards.
    QString download();
    // Publishes the running version as the current one, behind the tool
    // passcode and with the publishing token of the deployment settings.
    void publish();

private:
    const DeploymentSettings& deployment_;
    Client client_;
    UiServices& ui_;
    Launcher launcher_;
    ServiceClient service_;
    QString currentVersion_;
};

}  // namespace orvane
