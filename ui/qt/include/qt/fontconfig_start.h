#pragma once

#include <thread>

namespace mirutena::qt {

// Starts loading fontconfig's configuration, the costliest step of the first
// font look-up (mostly parsing its XML files), on a thread of its own, so
// that it overlaps the toolkit's start. Join the thread before fonts are
// used; it joins itself when it goes out of scope on any other way out.
std::jthread startLoadingFontconfig();

} // namespace mirutena::qt
