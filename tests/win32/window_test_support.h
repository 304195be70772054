#pragma once

#include "fake_clock.h"
#include "replay_random.h"
#include "win32/form1_window.h"

#include <windows.h>

namespace mirutena::testing {

// Handles what the window system sent meanwhile (the exposure of a new
// window among it), all but the real Timer1, then paints the window.
inline void settleWindow(HWND window)
{
    const DWORD until = GetTickCount() + 300;
    MSG message;
    while (GetTickCount() < until) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message != WM_TIMER)
                DispatchMessageW(&message);
        }
        Sleep(10);
    }
    UpdateWindow(window);
}

// The real main window on a fake clock and random source, shown without
// taking the focus, its first tick done and everything painted.
struct ShownWindow
{
    ShownWindow()
        : clock(clockAt(2024, 7, 18, 12, 34, 56))
        , window(clock, random)
    {
        window.show(SW_SHOWNOACTIVATE);
        window.Timer1_Timer();
        settle();
    }

    static FakeClock clockAt(int year, int month, int day, int hour, int minute, int second)
    {
        FakeClock clock;
        clock.set(year, month, day, hour, minute, second);
        return clock;
    }

    void settle() { settleWindow(window.handle()); }

    FakeClock clock;
    // Five numbers for seven draws a redraw: each redraw picks anew.
    ReplayRandom random { { 0.1, 0.5, 0.9, 0.3, 0.7 } };
    win32::Form1Window window;
};

} // namespace mirutena::testing
