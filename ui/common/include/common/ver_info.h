#pragma once

#include "common/front_end.h"

#include <string_view>

namespace mirutena::common {

// The version dialog as designed, in the face given, centred over the main
// window's client area, with its logo freshly decoded.
VerInfoLayout verInfoLayout(std::string_view face);

// The one version dialog of the program. Its window, elements and logo are
// built afresh at each opening and destroyed at its closing; nothing lasts
// from one opening to the next.
class VerInfo
{
public:
    VerInfo(FrontEnd &frontEnd, std::string_view face);

    // Shows the dialog modally; returns once it has been closed.
    void show();

private:
    FrontEnd &frontEnd_;
    std::string_view face_;
};

} // namespace mirutena::common
