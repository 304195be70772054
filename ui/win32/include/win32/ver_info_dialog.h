#pragma once

#include "common/front_end.h"
#include "common/scale.h"

#include <windows.h>

namespace mirutena::win32 {

// Shows the version dialog modally over its owner, which takes no input
// while it is up, at the owner's scale; returns once it has been closed. Its
// window, controls, fonts and logo bitmap are made for this opening and
// destroyed at its closing.
void showVerInfoDialog(HWND owner, common::Scale scale, const common::VerInfoLayout &layout);

} // namespace mirutena::win32
