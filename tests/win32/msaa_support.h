#pragma once

// What a screen reader's side of the tests needs to talk to the window's
// client object.

#include <windows.h>

#include <oleacc.h>

namespace mirutena::testing {

// COM on this thread for as long as it lives, as a reader needs it.
struct ComApartment
{
    ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComApartment() { CoUninitialize(); }
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;
};

// A child id as MSAA takes it; CHILDID_SELF for the object itself.
inline VARIANT childVariant(long id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// The window's client object as a reader asks for it.
inline HRESULT clientObject(HWND window, IAccessible **object)
{
    *object = nullptr;
    return AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
        __uuidof(IAccessible), reinterpret_cast<void **>(object));
}

} // namespace mirutena::testing
