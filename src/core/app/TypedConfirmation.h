#pragma once

#include <QString>

namespace orvane {

class UiServices;

// The confirmation of a deletion: the user types OK (letters a-z taken as
// capitals) into the dialog titled "Please type OK to Confirm Delete "
// followed by the subject. Cancel gives false silently; any other answer
// shows "invalid passcode" and gives false.
bool confirmByTypingOk(UiServices& ui, const QString& subject);

}  // namespace orvane
