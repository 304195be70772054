// A program with the gadget's resources that reports what its manifest did
// to it, as the loader read it: UTF-8 as the active code page and per-monitor
// DPI awareness. Exits 1 if either is missing. (wine 8 makes every program
// per-monitor aware; there only the code page tells a missing manifest.)
#include <windows.h>

#include <cstdio>

int main()
{
    int faults = 0;
    if (const UINT codePage = ::GetACP(); codePage != CP_UTF8) {
        std::printf("active code page %u, not UTF-8 (65001)\n", codePage);
        ++faults;
    }
    const DPI_AWARENESS awareness
        = ::GetAwarenessFromDpiAwarenessContext(::GetThreadDpiAwarenessContext());
    if (awareness != DPI_AWARENESS_PER_MONITOR_AWARE) {
        std::printf("DPI awareness %d, not per monitor\n", static_cast<int>(awareness));
        ++faults;
    }
    std::printf("%d faults\n", faults);
    return faults == 0 ? 0 : 1;
}
