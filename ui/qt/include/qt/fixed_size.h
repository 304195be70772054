#pragma once

#include <QSize>

class QWidget;

namespace mirutena::qt {

// Gives a top-level window a fixed size that it keeps through a maximise.
// Qt's own Wayland caption offers maximise even to a fixed size, and a
// compositor may grant it (weston does); the compositor then requires the
// window to take the size it configured, which Qt does not for a fixed
// size, and ends the connection. So a maximise that the window asks for
// lifts the maximum size until the compositor has been shown the
// maximised window, and then the window asks to be restored and takes its
// fixed size again. On other platforms it is a plain fixed size.
void keepFixedSize(QWidget &window, QSize size);

} // namespace mirutena::qt
