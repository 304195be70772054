#pragma once

class QWidget;

namespace mirutena::qt {

// Puts a top-level window where it goes at start (core::startPlace): now,
// with no frame known yet, and once more when it is first exposed, since
// only a window manager that has framed the window tells its margins.
// Later moves are the user's.
void placeAtStart(QWidget &window);

} // namespace mirutena::qt
