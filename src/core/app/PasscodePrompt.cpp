#include "core/app/PasscodePrompt.h"

#include "core/util/DeploymentSettings.h"
#include "core/util/UiServices.h"

namespace orvane {

bool askToolPasscode(UiServices& ui, const DeploymentSettings& deployment)
{
    const auto answer = ui.inputPasscode(QStringLiteral("passcode"));
    if (!answer)
        return false;
    if (!deployment.toolPasscodeMatches(*answer)) {
        ui.message(QStringLiteral("invalid passcode"));
        return false;
    }
    return true;
}

}  // namespace orvane
