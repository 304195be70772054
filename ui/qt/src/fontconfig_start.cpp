#include "qt/fontconfig_start.h"

#include <fontconfig/fontconfig.h>

namespace mirutena::qt {

std::jthread startLoadingFontconfig()
{
    // fontconfig makes its default configuration thread-safely: a look-up
    // made meanwhile on another thread loads one of its own and keeps
    // whichever was made first.
    return std::jthread([] { FcInit(); });
}

} // namespace mirutena::qt
