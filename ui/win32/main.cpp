#include "platform/local_time.h"
#include "platform/random_source.h"
#include "win32/form1_window.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand)
{
    mirutena::platform::SystemClock clock;
    mirutena::platform::SystemRandom random;
    mirutena::win32::Form1Window window(clock, random);
    window.show(showCommand);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
