#pragma once

namespace orvane {

class DeploymentSettings;
class UiServices;

// "Please enter passcode": asks for the tool passcode (prompt "passcode").
// Cancel gives false without a message; a wrong answer shows
// "invalid passcode". An installation without a passcode unlocks nothing.
bool askToolPasscode(UiServices& ui, const DeploymentSettings& deployment);

}  // namespace orvane
