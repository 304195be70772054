#pragma once

// What an accessibility client sees of the program's windows: the main
// window as a frame whose children are its seen elements (the clock, the
// date, the presenter, the forecast slots), and the version dialog with its
// children in reading order. Qt builds these objects only when a client (or a
// test) asks for them, through the factory installed at application start.

namespace mirutena::ui {

class Form1;

// Sends a name-change event for each seen element whose name is no longer
// the one last told. Only worth calling while QAccessible::isActive().
void tellShownChanges(Form1 &window);

} // namespace mirutena::ui
