// A screen reader's view of the running gadget, from another process: it
// finds the main window, reads its client object through MSAA and prints
// what it read as one line of JSON for msaa_test.py to check.
//
// Usage: msaa_client.exe tree [X,Y...] | watch SECONDS | action | end | dialog
#include "msaa_support.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using mirutena::testing::childVariant;
using mirutena::testing::clientObject;

constexpr wchar_t form1Class[] = L"mirutena.Form1";

[[noreturn]] void fail(const char *what, HRESULT result = S_OK)
{
    std::fprintf(stderr, "msaa_client: %s (0x%08lx)\n", what, static_cast<unsigned long>(result));
    std::exit(2);
}

std::string utf8(const wchar_t *text, int size)
{
    std::string out(static_cast<std::size_t>(
                        WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(
        CP_UTF8, 0, text, size, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    return out;
}

// A JSON string; the gadget's names hold no character that needs escaping.
std::string quoted(BSTR text)
{
    const std::string plain = utf8(text, static_cast<int>(SysStringLen(text)));
    SysFreeString(text);
    if (plain.find_first_of("\"\\") != std::string::npos)
        fail("a name with a quote or backslash");
    return "\"" + plain + "\"";
}

HWND waitForWindow()
{
    for (int i = 0; i < 300; ++i) {
        if (const HWND window = FindWindowW(form1Class, nullptr))
            return window;
        Sleep(50);
    }
    fail("no gadget window");
}

IAccessible *readerObject(HWND window)
{
    IAccessible *object = nullptr;
    const HRESULT result = clientObject(window, &object);
    if (FAILED(result) || !object)
        fail("AccessibleObjectFromWindow", result);
    return object;
}

std::string name(IAccessible *object, long id)
{
    BSTR text = nullptr;
    const HRESULT result = object->get_accName(childVariant(id), &text);
    if (FAILED(result))
        fail("get_accName", result);
    return text ? quoted(text) : "\"\"";
}

long role(IAccessible *object, long id)
{
    VARIANT value;
    VariantInit(&value);
    const HRESULT result = object->get_accRole(childVariant(id), &value);
    if (FAILED(result) || value.vt != VT_I4)
        fail("get_accRole", result);
    return value.lVal;
}

struct Box
{
    long left = 0, top = 0, width = 0, height = 0;
};

std::ostream &operator<<(std::ostream &out, const Box &box)
{
    return out << '[' << box.left << ',' << box.top << ',' << box.width << ',' << box.height << ']';
}

Box place(IAccessible *object, long id)
{
    Box box;
    const HRESULT result
        = object->accLocation(&box.left, &box.top, &box.width, &box.height, childVariant(id));
    if (FAILED(result))
        fail("accLocation", result);
    return box;
}

// A child id from a VARIANT the object gave, null for nothing, else the
// HRESULT as a string.
std::string idOf(HRESULT result, const VARIANT &value)
{
    if (result == S_OK && value.vt == VT_I4)
        return std::to_string(value.lVal);
    if (result == S_FALSE && value.vt == VT_EMPTY)
        return "null";
    std::ostringstream out;
    out << '"' << result << '"';
    return out.str();
}

std::string hit(IAccessible *object, long x, long y)
{
    VARIANT at;
    VariantInit(&at);
    const HRESULT result = object->accHitTest(x, y, &at);
    return idOf(result, at);
}

std::string navigate(IAccessible *object, long direction, long from)
{
    VARIANT end;
    VariantInit(&end);
    const HRESULT result = object->accNavigate(direction, childVariant(from), &end);
    return idOf(result, end);
}

long childCount(IAccessible *object)
{
    long count = 0;
    const HRESULT result = object->get_accChildCount(&count);
    if (FAILED(result))
        fail("get_accChildCount", result);
    return count;
}

std::string names(IAccessible *object)
{
    std::ostringstream out;
    out << '[';
    for (long id = 1; id <= childCount(object); ++id)
        out << (id > 1 ? "," : "") << name(object, id);
    out << ']';
    return out.str();
}

Box clientPlace(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    POINT origin { 0, 0 };
    ClientToScreen(window, &origin);
    return { origin.x, origin.y, client.right, client.bottom };
}

// Until the first tick has named the clock.
void waitForTheClock(IAccessible *object)
{
    for (int i = 0; name(object, 1) == "\"\""; ++i) {
        if (i == 200)
            fail("the clock was never named");
        Sleep(50);
    }
}

// The whole tree: the object, its children one by one and as
// AccessibleChildren gives them, the navigation, and the hit at each
// child's middle, at the points given (screen pixels) and beside the window.
void tree(HWND window, IAccessible *object, const std::vector<POINT> &points)
{
    waitForTheClock(object);
    const long count = childCount(object);
    std::ostringstream out;
    out << "{\"client\":" << clientPlace(window) << ",\"name\":" << name(object, 0)
        << ",\"role\":" << role(object, 0) << ",\"count\":" << count
        << ",\"place\":" << place(object, 0);

    IDispatch *parent = nullptr;
    HRESULT result = object->get_accParent(&parent);
    if (FAILED(result) || !parent)
        fail("get_accParent", result);
    IAccessible *parentObject = nullptr;
    result
        = parent->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void **>(&parentObject));
    parent->Release();
    if (FAILED(result))
        fail("the parent's IAccessible", result);
    // Which window the parent stands for; wine's window object answers no
    // role, so that is what shows it is the window's own.
    HWND parentWindow = nullptr;
    result = WindowFromAccessibleObject(parentObject, &parentWindow);
    out << ",\"parent_is_window\":"
        << (SUCCEEDED(result) && parentWindow == window ? "true" : "false");
    parentObject->Release();

    BSTR description = nullptr;
    result = object->get_accDescription(childVariant(0), &description);
    out << ",\"description\":" << (result == S_OK ? quoted(description) : "null");

    BSTR action = nullptr;
    result = object->get_accDefaultAction(childVariant(0), &action);
    out << ",\"default_action\":" << (result == S_OK ? quoted(action) : "null");

    out << ",\"children\":[";
    for (long id = 1; id <= count; ++id) {
        IDispatch *dispatch = nullptr;
        result = object->get_accChild(childVariant(id), &dispatch);
        if (dispatch)
            dispatch->Release();
        const Box box = place(object, id);
        out << (id > 1 ? "," : "") << "{\"name\":" << name(object, id)
            << ",\"role\":" << role(object, id) << ",\"place\":" << box
            << ",\"get_child\":" << result
            << ",\"hit\":" << hit(object, box.left + box.width / 2, box.top + box.height / 2)
            << ",\"next\":" << navigate(object, NAVDIR_NEXT, id)
            << ",\"previous\":" << navigate(object, NAVDIR_PREVIOUS, id) << '}';
    }

    std::vector<VARIANT> children(static_cast<std::size_t>(count) + 1);
    long got = 0;
    result = AccessibleChildren(object, 0, count + 1, children.data(), &got);
    if (FAILED(result))
        fail("AccessibleChildren", result);
    out << "],\"enumerated\":[";
    for (long i = 0; i < got; ++i) {
        out << (i > 0 ? "," : "") << idOf(S_OK, children[static_cast<std::size_t>(i)]);
        VariantClear(&children[static_cast<std::size_t>(i)]);
    }

    RECT frame;
    GetWindowRect(window, &frame);
    out << "],\"first\":" << navigate(object, NAVDIR_FIRSTCHILD, 0)
        << ",\"last\":" << navigate(object, NAVDIR_LASTCHILD, 0)
        << ",\"hit_outside\":" << hit(object, frame.right + 5, frame.bottom + 5)
        << ",\"hits_at\":[";
    for (std::size_t i = 0; i != points.size(); ++i)
        out << (i > 0 ? "," : "") << hit(object, points[i].x, points[i].y);
    out << "]}";
    std::printf("%s\n", out.str().c_str());
}

struct Watch
{
    HWND window;
    std::ostringstream events;
};
Watch *watching = nullptr;

// Only notes the child: a call into the gadget here would let COM's wait
// for the answer deliver the next event inside this one.
void CALLBACK nameChanged(
    HWINEVENTHOOK, DWORD, HWND window, LONG objectId, LONG childId, DWORD, DWORD)
{
    if (window != watching->window || objectId != OBJID_CLIENT)
        return;
    std::ostringstream &out = watching->events;
    out << (out.tellp() > 0 ? "," : "") << childId;
}

// The names before and after, and the child of every name-change event in
// between, from the first tick on.
void watch(HWND window, IAccessible *object, int seconds)
{
    waitForTheClock(object);
    Watch state { window, {} };
    watching = &state;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE,
        nullptr, nameChanged, process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook)
        fail("SetWinEventHook");
    const std::string before = names(object);
    const DWORD until = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    MSG message;
    while (GetTickCount() < until) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    std::printf("{\"before\":%s,\"events\":[%s],\"after\":%s}\n", before.c_str(),
        state.events.str().c_str(), names(object).c_str());
}

// The thread's shown window of the class ("#32768" a menu, "#32770" a
// dialog) once it shows, within five seconds; null if none does.
HWND shownWindowOf(DWORD thread, std::wstring_view windowClass)
{
    struct Search
    {
        std::wstring_view windowClass;
        HWND found = nullptr;
    } search { windowClass };
    for (int i = 0; i < 100 && !search.found; ++i) {
        Sleep(50);
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM out) {
                auto &wanted = *reinterpret_cast<Search *>(out);
                wchar_t name[16] = {};
                GetClassNameW(window, name, 16);
                if (std::wstring_view(name) == wanted.windowClass && IsWindowVisible(window)) {
                    wanted.found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}

// The default action: the call returns, the menu opens, and the gadget
// goes on answering while its menu is open.
void action(HWND window, IAccessible *object)
{
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    const DWORD start = GetTickCount();
    const HRESULT result = object->accDoDefaultAction(childVariant(0));
    const DWORD took = GetTickCount() - start;
    const HWND menu = shownWindowOf(thread, L"#32768");
    std::ostringstream out;
    out << "{\"result\":" << result << ",\"took_ms\":" << took
        << ",\"client\":" << clientPlace(window) << ",\"menu\":";
    if (menu) {
        RECT box;
        GetWindowRect(menu, &box);
        out << '[' << box.left << ',' << box.top << ']';
    } else {
        out << "null";
    }
    out << ",\"name_meanwhile\":" << name(object, 0) << '}';
    std::printf("%s\n", out.str().c_str());
}

// The open version dialog's children in the order a reader walks them,
// each by the name and role of its control.
void dialog(HWND window)
{
    const HWND found = shownWindowOf(GetWindowThreadProcessId(window, nullptr), L"#32770");
    if (!found)
        fail("no dialog");
    IAccessible *client = readerObject(found);
    const long count = childCount(client);
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long got = 0;
    const HRESULT result = AccessibleChildren(client, 0, count, children.data(), &got);
    if (FAILED(result))
        fail("AccessibleChildren", result);
    std::ostringstream out;
    out << "{\"children\":[";
    for (long i = 0; i < got; ++i) {
        VARIANT &child = children[static_cast<std::size_t>(i)];
        IAccessible *element = nullptr;
        HWND control = nullptr;
        if (child.vt == VT_DISPATCH
            && SUCCEEDED(child.pdispVal->QueryInterface(
                __uuidof(IAccessible), reinterpret_cast<void **>(&element)))) {
            WindowFromAccessibleObject(element, &control);
            element->Release();
        }
        VariantClear(&child);
        if (!control)
            fail("a child that is no control");
        IAccessible *object = readerObject(control);
        out << (i > 0 ? "," : "") << "{\"name\":" << name(object, 0)
            << ",\"role\":" << role(object, 0) << '}';
        object->Release();
    }
    out << "]}";
    std::printf("%s\n", out.str().c_str());
    client->Release();
}

// The window ends while this reader holds its object: every call then
// returns an error, and nothing crashes.
void end(HWND window, IAccessible *object)
{
    name(object, 1);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    const HANDLE gadget = OpenProcess(SYNCHRONIZE, FALSE, process);
    if (!gadget)
        fail("OpenProcess");
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(gadget, 10000) != WAIT_OBJECT_0)
        fail("the gadget did not end");
    CloseHandle(gadget);

    BSTR text = nullptr;
    long count = 0;
    Box box;
    VARIANT at;
    VariantInit(&at);
    const HRESULT results[] = {
        object->get_accName(childVariant(0), &text),
        object->get_accName(childVariant(1), &text),
        object->get_accChildCount(&count),
        object->accLocation(&box.left, &box.top, &box.width, &box.height, childVariant(1)),
        object->accHitTest(0, 0, &at),
        object->accNavigate(NAVDIR_FIRSTCHILD, childVariant(0), &at),
        object->accDoDefaultAction(childVariant(0)),
    };
    std::ostringstream out;
    out << "{\"results\":[";
    for (std::size_t i = 0; i != std::size(results); ++i)
        out << (i > 0 ? "," : "") << results[i];
    out << "]}";
    std::printf("%s\n", out.str().c_str());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        fail("usage: msaa_client.exe tree [X,Y...] | watch SECONDS | action | end | dialog");
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const HWND window = waitForWindow();
    IAccessible *object = readerObject(window);
    const std::string mode = argv[1];
    if (mode == "tree") {
        std::vector<POINT> points;
        for (int i = 2; i < argc; ++i) {
            POINT point {};
            if (std::sscanf(argv[i], "%ld,%ld", &point.x, &point.y) != 2)
                fail("a point is X,Y");
            points.push_back(point);
        }
        tree(window, object, points);
    } else if (mode == "watch" && argc == 3)
        watch(window, object, std::atoi(argv[2]));
    else if (mode == "action")
        action(window, object);
    else if (mode == "end")
        end(window, object);
    else if (mode == "dialog")
        dialog(window);
    else
        fail("unknown mode");
    std::fflush(stdout);
    object->Release();
    CoUninitialize();
    return 0;
}
