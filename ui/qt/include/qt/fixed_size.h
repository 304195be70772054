#pragma once

#include <QSize>

class QWidget;

namespace mirutena::qt {

// Gives a top-level window a fixed size that it keeps through a maximise
// or a fullscreen. On Wayland, Qt's caption offers maximise even to a fixed
// size, a compositor may maximise any window from the keyboard, and then
// requires the window to take the size it configured, which Qt does not for
// a fixed size; the compositor ends the connection. So the window takes the
// configured size for that state, is drawn there once and asks to be
// restored; the compositor is told a fixed size throughout. On other
// platforms it is a plain fixed size.
void keepFixedSize(QWidget &window, QSize size);

} // namespace mirutena::qt
