#pragma once

#include "common/front_end.h"
#include "headless/console.h"

namespace mirutena::headless {

// The version dialog, said line by line: its caption and size, then each
// element with its place and text in reading order (logo, title, credit
// line, address, button). Modal: it closes at the line "ok", the press of
// its one button, or at the end of the input; the timer fires meanwhile.
void showVerInfoDialog(Console &console, const common::VerInfoLayout &layout);

} // namespace mirutena::headless
