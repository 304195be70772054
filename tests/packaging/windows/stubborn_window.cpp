// A window of the gadget's class that ignores being asked to close, as a
// hung program would: the setup must give up on it and say so.
#include <windows.h>

namespace {

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
        return 0;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    constexpr wchar_t className[] = L"mirutena.Form1";
    WNDCLASSW windowClass {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    if (!::RegisterClassW(&windowClass)
        || !::CreateWindowExW(0, className, L"stubborn", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
            200, 100, nullptr, nullptr, instance, nullptr))
        return 1;
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&message);
    return 0;
}
