#include "platform/end_program.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define MIRUTENA_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRUTENA_LEAK_CHECK 1
#endif
#endif

#ifdef MIRUTENA_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#ifdef MIRUTENA_LEAK_CHECK
// Checked while the program still runs, fontconfig's live patterns look
// leaked: it links their parts by offsets, which the check cannot follow.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif

namespace mirutena::platform {

void endProgramNow()
{
#ifdef MIRUTENA_LEAK_CHECK
    // quick_exit skips the check that the sanitizer runs at exit; a leak
    // found here ends the process with the sanitizer's own status.
    __lsan_do_leak_check();
#endif
    std::fflush(nullptr);
    std::quick_exit(0);
}

} // namespace mirutena::platform
