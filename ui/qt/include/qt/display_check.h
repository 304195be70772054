#pragma once

namespace mirutena::qt {

// Whether the window system that Qt is about to use (QT_QPA_PLATFORM, or
// X11 and Wayland as the environment offers them) can be reached. If not,
// says on stderr in one line what is missing: Qt itself would abort with
// advice that does not apply. Platforms without a display, such as
// offscreen, always pass.
bool displayReachable();

} // namespace mirutena::qt
