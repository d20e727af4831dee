#pragma once

#include "core/app/CommandGuard.h"
#include "core/app/DataCentreSource.h"
#include "core/app/OnlineLink.h"
#include "core/db/MysqlSession.h"
#include "core/db/PgSession.h"
#include "core/source/AccessRights.h"
#include "core/source/LocalSource.h"
#include "core/util/DeploymentSettings.h"
#include "core/util/SessionState.h"
#include "core/util/Settings.h"
#include "core/util/StoredPasswordCipher.h"

#include <memory>
#include <optional>

namespace orvane {

class ScriptRunner;
class UiServices;

// The objects of one client run that the main window and every working
// window work with: the settings files, the session values, the local MySQL
// session and its data source, access rights and command guards, and the
// data-centre link. Created once at start-up; the MySQL session opens only
// at the first login. Members refer to each other, so it neither copies nor
// moves.
class Workspace {
public:
    Workspace(Settings settings, DeploymentSettings deployment, UiServices& ui);
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    Settings& settings() { return settings_; }
    const DeploymentSettings& deployment() const { return deployment_; }
    // nullptr when the installation has no key phrase: stored secrets then
    // read as empty and cannot be written.
    const StoredPasswordCipher* cipher() const { return cipher_ ? &*cipher_ : nullptr; }
    SessionState& session() { return session_; }
    MysqlSession& mysql() { return mysql_; }
    // The PostgreSQL session of Hospital OS databases (HIS name "POSTGRESQL").
    PgSession& pg() { return pg_; }
    // Opens it from its settings file; shows what could not be opened.
    void openPostgres();
    LocalSource& local() { return local_; }
    AccessRights& rights() { return rights_; }
    CommandGuard& guard() { return guard_; }
    UiServices& ui() { return ui_; }
    // The script host of this run: programs (a report's " main" program
    // among them) share its record sets and globals.
    ScriptRunner& scriptHost() { return *scriptHost_; }

    // The HIS the settings name ("HOSxP", ..., "POSTGRESQL"); "HIS" when none.
    QString hisName() const { return hisName_; }
    void setHisName(const QString& name) { hisName_ = name.isEmpty() ? QStringLiteral("HIS") : name; }

    // The main window's flag: the login window has opened once in this run.
    bool& firstLogin() { return firstLogin_; }

    OnlineLink* online() { return online_.get(); }
    // The data-centre source windows hold; nullptr while no sign-in has set
    // one up. It follows every reconnect and new sign-in (DataCentreSource),
    // so it stays valid for the whole run once given.
    DataSource* dataCentre();
    void setOnline(std::unique_ptr<OnlineLink> online);

private:
    Settings settings_;
    DeploymentSettings deployment_;
    std::optional<StoredPasswordCipher> cipher_;
    UiServices& ui_;
    SessionState session_;
    MysqlSession mysql_;
    PgSession pg_;
    LocalSource local_;
    AccessRights rights_;
    CommandGuard guard_;
    std::unique_ptr<ScriptRunner> scriptHost_;
    QString hisName_;
    bool firstLogin_ = false;
    std::unique_ptr<OnlineLink> online_;
    std::unique_ptr<DataCentreSource> dataCentre_;
};

}  // namespace orvane
