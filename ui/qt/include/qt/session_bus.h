#pragma once

#include <string>

namespace mirutena::qt {

// Where Qt's accessibility bridge is to join the screen readers late: the
// session bus that did not answer at start, empty for a bridge that goes
// as ever.
struct LateBridge
{
    std::string sessionBus;
};

// Qt's accessibility bridge waits on the session bus in the first show()
// for as long as a bus that takes connections but never answers stays
// silent. Asks the bus first, a short while at most, before the toolkit
// starts; if it stays silent, gives Qt the accessibility bus the X display
// names instead, if that answers, or no bus, and says so on stderr in one
// line. Before any thread reads the environment.
LateBridge routeAroundSilentSessionBus();

// With the display's accessibility bus, the bridge joins the screen readers
// once the session bus answers: their registry waits on it too. After the
// window is shown.
void joinWhenSessionBusAnswers(const LateBridge &late);

} // namespace mirutena::qt
