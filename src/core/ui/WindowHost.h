#pragma once

class QWidget;

namespace orvane {

// Closes a working window the one way every window's "ปิด" uses: through
// its host, the child-window frame of the main window or the dialog frame a
// modal run put it in, so that no empty frame stays behind; a window that
// stands alone closes itself.
void closeWindow(QWidget* window);

}  // namespace orvane
