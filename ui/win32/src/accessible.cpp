#include "win32/accessible.h"

#include "core/captions.h"
#include "core/geometry.h"
#include "win32/types.h"

#include <oleacc.h>

#include <atomic>
#include <utility>

namespace mirutena::win32 {

namespace {

constexpr long childCount = static_cast<long>(core::readingOrder.size());

// A child id from a client: CHILDID_SELF, 1 to childCount, or -1.
long childOf(const VARIANT &id)
{
    if (id.vt != VT_I4 || id.lVal < CHILDID_SELF || id.lVal > childCount)
        return -1;
    return id.lVal;
}

void setChild(VARIANT *out, long child)
{
    out->vt = VT_I4;
    out->lVal = child;
}

HRESULT textOut(std::string_view text, BSTR *out)
{
    if (text.empty())
        return S_FALSE;
    const std::wstring wide = wideText(text);
    *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

} // namespace

// The window's client object. Readers in other processes call it through
// COM on the window's thread, between the window's own messages.
class Form1Client final : public IAccessible
{
public:
    Form1Client(HWND window, const core::Form1 &form, const std::function<common::Scale()> &scale)
        : window_(window)
        , form_(&form)
        , table_(&form.elements())
        , scale_(&scale)
    {
    }

    // From now on every call fails, the window and its table being gone.
    void disconnect()
    {
        form_ = nullptr;
        table_ = nullptr;
        scale_ = nullptr;
        window_ = nullptr;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override
    {
        if (!out)
            return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch)
            || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible *>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // No type information: readers call IAccessible's methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(
        DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *) override
    {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        *parent = nullptr;
        if (!table_)
            return RPC_E_DISCONNECTED;
        return CreateStdAccessibleObject(
            window_, OBJID_WINDOW, __uuidof(IDispatch), reinterpret_cast<void **>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long *count) override
    {
        *count = 0;
        if (!table_)
            return RPC_E_DISCONNECTED;
        *count = childCount;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch **child) override
    {
        *child = nullptr;
        if (!table_)
            return RPC_E_DISCONNECTED;
        // Simple children: the client object answers for them.
        return childOf(id) > CHILDID_SELF ? S_FALSE : E_INVALIDARG;
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR *name) override
    {
        *name = nullptr;
        long child = 0;
        if (const HRESULT error = reach(id, child); FAILED(error))
            return error;
        return textOut(child == CHILDID_SELF ? core::windowCaption : shownName(child), name);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT *role) override
    {
        VariantInit(role);
        long child = 0;
        if (const HRESULT error = reach(id, child); FAILED(error))
            return error;
        long value = ROLE_SYSTEM_CLIENT;
        if (child != CHILDID_SELF)
            value = element(child).kind == core::ElementKind::Label ? ROLE_SYSTEM_STATICTEXT
                                                                    : ROLE_SYSTEM_GRAPHIC;
        setChild(role, value);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT *state) override
    {
        VariantInit(state);
        long child = 0;
        if (const HRESULT error = reach(id, child); FAILED(error))
            return error;
        long value = 0;
        if (child == CHILDID_SELF) {
            value = STATE_SYSTEM_FOCUSABLE;
            if (GetFocus() == window_)
                value |= STATE_SYSTEM_FOCUSED;
        } else {
            if (element(child).kind == core::ElementKind::Label)
                value |= STATE_SYSTEM_READONLY;
            // A label before the first tick, a slot without a picture.
            if (shownName(child).empty())
                value |= STATE_SYSTEM_INVISIBLE;
        }
        setChild(state, value);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(
        long *left, long *top, long *width, long *height, VARIANT id) override
    {
        *left = *top = *width = *height = 0;
        long child = 0;
        if (const HRESULT error = reach(id, child); FAILED(error))
            return error;
        // Where the window draws it at its scale, from the client area's corner.
        const core::Rect rect = (*scale_)().device(
            child == CHILDID_SELF ? core::clientArea : element(child).pixelRect());
        POINT origin { 0, 0 };
        ClientToScreen(window_, &origin);
        *left = origin.x + rect.x;
        *top = origin.y + rect.y;
        *width = rect.width;
        *height = rect.height;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT *at) override
    {
        VariantInit(at);
        if (!table_)
            return RPC_E_DISCONNECTED;
        POINT place { x, y };
        ScreenToClient(window_, &place);
        RECT client;
        GetClientRect(window_, &client);
        if (!PtInRect(&client, place))
            return S_FALSE;
        const common::Scale scale = (*scale_)();
        const auto position = core::readingPositionAt(*table_,
            scale.designAt(static_cast<int>(place.x)), scale.designAt(static_cast<int>(place.y)));
        const long child = position ? static_cast<long>(*position) + 1 : CHILDID_SELF;
        setChild(at, child);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT *end) override
    {
        VariantInit(end);
        long from = 0;
        if (const HRESULT error = reach(start, from); FAILED(error))
            return error;
        long to = 0;
        switch (direction) {
        case NAVDIR_FIRSTCHILD:
        case NAVDIR_LASTCHILD:
            if (from != CHILDID_SELF)
                return S_FALSE; // simple children have none
            to = direction == NAVDIR_FIRSTCHILD ? 1 : childCount;
            break;
        case NAVDIR_NEXT:
        case NAVDIR_PREVIOUS:
            // The client object's own siblings are the window's business.
            if (from == CHILDID_SELF)
                return S_FALSE;
            to = direction == NAVDIR_NEXT ? from + 1 : from - 1;
            if (to < 1 || to > childCount)
                return S_FALSE;
            break;
        default:
            return DISP_E_MEMBERNOTFOUND; // no spatial navigation
        }
        setChild(end, to);
        return S_OK;
    }

    // The window's one action opens the menu, as Shift+F10 does. Posted, so
    // that the reader's call returns before the menu's modal loop starts.
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR *action) override
    {
        *action = nullptr;
        long child = 0;
        if (const HRESULT error = reach(id, child); FAILED(error))
            return error;
        return child == CHILDID_SELF ? textOut(core::menuName, action) : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override
    {
        long child = 0;
        if (const HRESULT error = reach(id, child); FAILED(error))
            return error;
        if (child != CHILDID_SELF)
            return DISP_E_MEMBERNOTFOUND;
        // (-1, -1): from the keyboard.
        return PostMessageW(window_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window_),
                   MAKELPARAM(0xFFFF, 0xFFFF))
            ? S_OK
            : E_FAIL;
    }

    // The window's description is the time and the date, as a reader says
    // it on focus and on where-am-I: from a fresh reading until the first
    // tick fills the labels.
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR *description) override
    {
        *description = nullptr;
        long child = 0;
        if (const HRESULT error = reach(id, child); FAILED(error))
            return error;
        return child == CHILDID_SELF ? textOut(form_->description(), description)
                                     : DISP_E_MEMBERNOTFOUND;
    }

    // Nothing else to tell: no value, help or shortcut, no selection, and
    // the window's focus stays with the window.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR *value) override { return nothing(value); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR *help) override { return nothing(help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT, long *topic) override
    {
        *topic = 0;
        return nothing(file);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR *shortcut) override
    {
        return nothing(shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *focus) override
    {
        VariantInit(focus);
        if (!table_)
            return RPC_E_DISCONNECTED;
        if (GetFocus() != window_)
            return S_FALSE;
        setChild(focus, CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *selection) override
    {
        VariantInit(selection);
        return table_ ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override
    {
        return table_ ? DISP_E_MEMBERNOTFOUND : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~Form1Client() = default;

    // The child a call names, or the error for it: the window gone, or an
    // id that is not one of ours.
    HRESULT reach(const VARIANT &id, long &child) const
    {
        if (!table_)
            return RPC_E_DISCONNECTED;
        child = childOf(id);
        return child < 0 ? E_INVALIDARG : S_OK;
    }

    const core::Element &element(long child) const
    {
        return table_->at(core::readingOrder[static_cast<std::size_t>(child - 1)]);
    }
    std::string_view shownName(long child) const
    {
        return core::shownName(*table_, core::readingOrder[static_cast<std::size_t>(child - 1)]);
    }
    HRESULT nothing(BSTR *text) const
    {
        *text = nullptr;
        return table_ ? DISP_E_MEMBERNOTFOUND : RPC_E_DISCONNECTED;
    }

    std::atomic<ULONG> references_ { 1 };
    HWND window_;
    const core::Form1 *form_;
    const core::ElementTable *table_;
    const std::function<common::Scale()> *scale_;
};

Form1Accessibility::Form1Accessibility(
    const core::Form1 &form, std::function<common::Scale()> scale)
    : form_(form)
    , scale_(std::move(scale))
{
}

Form1Accessibility::~Form1Accessibility()
{
    disconnect();
}

LRESULT Form1Accessibility::answer(HWND window, WPARAM flags, LPARAM objectId)
{
    if (static_cast<LONG>(objectId) != OBJID_CLIENT)
        return 0;
    if (!client_) {
        // COM on the window's thread: the object is marshalled to the reader.
        comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        window_ = window;
        client_ = new Form1Client(window, form_, scale_);
    }
    return LresultFromObject(__uuidof(IAccessible), flags, client_);
}

void Form1Accessibility::tellChanges(core::ToldNames::Changes changed)
{
    if (!client_)
        return;
    for (std::size_t i = 0; i != changed.size(); ++i) {
        if (changed.test(i))
            NotifyWinEvent(
                EVENT_OBJECT_NAMECHANGE, window_, OBJID_CLIENT, static_cast<LONG>(i + 1));
    }
}

void Form1Accessibility::disconnect()
{
    if (!client_)
        return;
    client_->disconnect();
    // Readers in other processes get RPC_E_DISCONNECTED from their proxies;
    // one in this process holds the object itself, which now fails every call.
    CoDisconnectObject(client_, 0);
    client_->Release();
    client_ = nullptr;
    if (comStarted_)
        CoUninitialize();
    comStarted_ = false;
}

} // namespace mirutena::win32
