#pragma once

#include <QString>

class QWidget;

namespace orvane {

// The one standard error box: every database or server error that no
// window catches ends here (see Application), and UiServices::error shows
// the same box. An error box with one OK button and the server's message.
void showErrorBox(QWidget* parent, const QString& text);

}  // namespace orvane
