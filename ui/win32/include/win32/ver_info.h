#pragma once

#include <windows.h>

namespace mirutena::win32 {

// The one version dialog of the program. Its window, elements, fonts and
// logo are built afresh at each opening and destroyed at its closing;
// nothing lasts from one opening to the next.
class VerInfo
{
public:
    // The dialog opens centred over its owner, which takes no input while
    // it is up.
    explicit VerInfo(HWND owner);

    // Shows the dialog modally; returns once it has been closed.
    void show();

private:
    HWND owner_;
};

} // namespace mirutena::win32
