#include "core/app/Workspace.h"

#include "core/app/OnlineLink.h"
#include "core/app/PostgresSettings.h"
#include "core/scripthost/ScriptRunner.h"
#include "core/util/UiServices.h"

namespace orvane {

namespace {

std::optional<StoredPasswordCipher> makeCipher(const DeploymentSettings& deployment)
{
    if (deployment.settingsKeyPhrase().isEmpty())
        return std::nullopt;
    try {
        return StoredPasswordCipher(deployment.settingsKeyPhrase());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

Workspace::Workspace(Settings settings, DeploymentSettings deployment, UiServices& ui)
    : settings_(std::move(settings)),
      deployment_(std::move(deployment)),
      cipher_(makeCipher(deployment_)),
      ui_(ui),
      local_(mysql_),
      rights_(local_, session_),
      guard_(rights_, deployment_, ui_),
      scriptHost_(std::make_unique<ScriptRunner>(local_, ui_, cipher()))
{
    setHisName(settings_.value(QStringLiteral("SECURITY"), QStringLiteral("HIS_NAME")));
}

Workspace::~Workspace() = default;

void Workspace::openPostgres()
{
    for (const QString& failure : pg_.open(Settings(PostgresSettings::defaultFilePath()), cipher()))
        ui_.message(failure);
}

void Workspace::setOnline(std::unique_ptr<OnlineLink> online)
{
    dataCentre_.reset();
    online_ = std::move(online);
    if (online_)
        dataCentre_ = std::make_unique<DataCentreSource>(*online_);
}

DataSource* Workspace::dataCentre()
{
    return online_ && online_->source() ? dataCentre_.get() : nullptr;
}

}  // namespace orvane
