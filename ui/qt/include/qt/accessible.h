#pragma once

// What an accessibility client sees of the program's windows: the main
// window as a frame whose children are its seen elements (the clock, the
// date, the presenter, the forecast slots), and the version dialog with its
// children in reading order. Qt builds these objects only when a client (or a
// test) asks for them, through the factory installed at application start.

#include "core/shown_names.h"

namespace mirutena::qt {

class Form1Window;

// Sends a name-change event for each seen element at the changed reading-order
// positions. Only worth calling while QAccessible::isActive().
void tellShownChanges(Form1Window &window, core::ToldNames::Changes changed);

} // namespace mirutena::qt
