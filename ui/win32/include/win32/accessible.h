#pragma once

// The main window as a Windows screen reader reads it (MSAA): the client
// object of the window, with one simple child for each seen element in
// reading order. The object is made when a reader first asks for it;
// until then telling changes costs a test of one pointer.

#include "common/scale.h"
#include "core/elements.h"
#include "core/form1.h"
#include "core/shown_names.h"

#include <windows.h>

#include <functional>

namespace mirutena::win32 {

class Form1Client;

class Form1Accessibility
{
public:
    // scale gives the device pixels to a design pixel, asked at each call.
    Form1Accessibility(const core::Form1 &form, std::function<common::Scale()> scale);
    ~Form1Accessibility();
    Form1Accessibility(const Form1Accessibility &) = delete;
    Form1Accessibility &operator=(const Form1Accessibility &) = delete;

    // The answer to WM_GETOBJECT: the client object for OBJID_CLIENT, or 0
    // for the window procedure to pass the message on.
    LRESULT answer(HWND window, WPARAM flags, LPARAM objectId);

    // A name-change event for each child at these reading-order positions,
    // once a reader has asked for the object.
    void tellChanges(core::ToldNames::Changes changed);

    // When the window goes: every reader still holding the object gets an
    // error from then on.
    void disconnect();

private:
    const core::Form1 &form_;
    std::function<common::Scale()> scale_;
    HWND window_ = nullptr;
    Form1Client *client_ = nullptr;
    bool comStarted_ = false;
};

} // namespace mirutena::win32
