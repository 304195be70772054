#include "msaa_support.h"
#include "window_test_support.h"

#include "core/shown_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace mirutena::testing {
namespace {

IAccessible *readerObject(HWND window)
{
    IAccessible *object = nullptr;
    EXPECT_EQ(clientObject(window, &object), S_OK);
    return object;
}

std::vector<std::string> shownNames(const core::ElementTable &table)
{
    std::vector<std::string> names;
    for (const core::ElementId &id : core::readingOrder)
        names.emplace_back(core::shownName(table, id));
    return names;
}

// The children whose name-change events the window sent, in order.
std::vector<LONG> *heard = nullptr;

void CALLBACK nameChanged(HWINEVENTHOOK, DWORD, HWND, LONG objectId, LONG childId, DWORD, DWORD)
{
    if (objectId == OBJID_CLIENT)
        heard->push_back(childId);
}

struct Step
{
    const char *what;
    int day, hour, minute, second;
    friend std::ostream &operator<<(std::ostream &out, const Step &step)
    {
        return out << step.what;
    }
};

// From the first tick on 2024-07-18 at 12:34:56.
constexpr Step steps[] = {
    { "same minute, eyes close", 18, 12, 34, 58 },
    { "a new minute", 18, 12, 35, 0 },
    { "same minute", 18, 12, 35, 1 },
    { "ten-minute redraw", 18, 12, 40, 0 },
    { "a new day and a redraw", 19, 0, 0, 0 },
    { "same minute", 19, 0, 0, 1 },
};

TEST(Form1Accessible, TellsExactlyTheChildrenWhoseNameChanged)
{
    ComApartment com;
    ShownWindow f;
    IAccessible *object = readerObject(f.window.handle());
    ASSERT_NE(object, nullptr);
    std::vector<LONG> events;
    heard = &events;
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE,
        nullptr, nameChanged, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);

    const core::ElementTable &table = f.window.gadget().elements();
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        const std::vector<std::string> before = shownNames(table);
        events.clear();
        f.clock.set(2024, 7, step.day, step.hour, step.minute, step.second);
        f.window.Timer1_Timer();
        f.settle();

        const std::vector<std::string> after = shownNames(table);
        std::vector<LONG> changed;
        for (std::size_t i = 0; i != after.size(); ++i) {
            if (after[i] != before[i])
                changed.push_back(static_cast<LONG>(i + 1));
        }
        EXPECT_EQ(events, changed);
        const bool newMinute = step.second == 0;
        EXPECT_EQ(!changed.empty() && changed.front() == 1, newMinute);
        EXPECT_EQ(step.hour == 0 && newMinute, changed.size() > 1 && changed[1] == 2);
    }
    UnhookWinEvent(hook);
    object->Release();
}

long stateOf(IAccessible *object, long child)
{
    VARIANT state;
    VariantInit(&state);
    EXPECT_EQ(object->get_accState(childVariant(child), &state), S_OK);
    return state.vt == VT_I4 ? state.lVal : -1;
}

TEST(Form1Accessible, AnswersForTheWindowItselfAndEachChildId)
{
    ComApartment com;
    ShownWindow f;
    const HWND window = f.window.handle();
    IAccessible *object = readerObject(window);
    ASSERT_NE(object, nullptr);

    // Simple children only: the object answers for them itself.
    struct Child
    {
        long id;
        HRESULT answer;
    };
    for (const Child &child : { Child { CHILDID_SELF, E_INVALIDARG }, Child { 1, S_FALSE },
             Child { 9, S_FALSE }, Child { 10, E_INVALIDARG }, Child { -1, E_INVALIDARG } }) {
        IDispatch *dispatch = reinterpret_cast<IDispatch *>(1);
        EXPECT_EQ(object->get_accChild(childVariant(child.id), &dispatch), child.answer)
            << child.id;
        EXPECT_EQ(dispatch, nullptr) << child.id;
    }

    // The window's description is the time and the date it shows.
    BSTR text = nullptr;
    ASSERT_EQ(object->get_accDescription(childVariant(CHILDID_SELF), &text), S_OK);
    EXPECT_EQ(std::wstring(text, SysStringLen(text)), L"12:34 7月18日（木）");
    SysFreeString(text);
    EXPECT_EQ(object->get_accDescription(childVariant(1), &text), DISP_E_MEMBERNOTFOUND);

    // Focused exactly while the window holds the focus.
    for (const bool focused : { false, true, false }) {
        SetFocus(focused ? window : nullptr);
        ASSERT_EQ(GetFocus() == window, focused);
        EXPECT_EQ(stateOf(object, CHILDID_SELF),
            STATE_SYSTEM_FOCUSABLE | (focused ? STATE_SYSTEM_FOCUSED : 0))
            << focused;
    }
    EXPECT_EQ(stateOf(object, 1), STATE_SYSTEM_READONLY) << "a child is never focused";
    object->Release();
}

// A reader that reaches the window before the first tick fills the labels
// still hears the time and the date: from a reading of the clock then.
TEST(Form1Accessible, DescribesAFreshReadingBeforeTheFirstTick)
{
    ComApartment com;
    FakeClock clock = ShownWindow::clockAt(2024, 7, 18, 9, 5, 30);
    ReplayRandom random { { 0.1, 0.5, 0.9, 0.3, 0.7 } };
    win32::Form1Window window(clock, random);
    window.show(SW_SHOWNOACTIVATE);
    settleWindow(window.handle());
    ASSERT_EQ(shownNames(window.gadget().elements()).front(), "") << "the clock not yet shown";
    IAccessible *object = readerObject(window.handle());
    ASSERT_NE(object, nullptr);
    BSTR text = nullptr;
    ASSERT_EQ(object->get_accDescription(childVariant(CHILDID_SELF), &text), S_OK);
    EXPECT_EQ(std::wstring(text, SysStringLen(text)), L"9:05 7月18日（木）");
    SysFreeString(text);
    object->Release();
}

TEST(Form1Accessible, AHeldObjectFailsEveryCallOnceTheWindowIsGone)
{
    ComApartment com;
    std::optional<ShownWindow> f;
    f.emplace();
    IAccessible *object = readerObject(f->window.handle());
    ASSERT_NE(object, nullptr);
    long count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    ASSERT_EQ(count, 9);

    f.reset();
    BSTR text = nullptr;
    long left, top, width, height;
    VARIANT out;
    VariantInit(&out);
    IDispatch *parent = nullptr;
    const HRESULT results[] = {
        object->get_accName(childVariant(CHILDID_SELF), &text),
        object->get_accName(childVariant(1), &text),
        object->get_accRole(childVariant(3), &out),
        object->get_accState(childVariant(1), &out),
        object->get_accChildCount(&count),
        object->get_accParent(&parent),
        object->accLocation(&left, &top, &width, &height, childVariant(1)),
        object->accHitTest(0, 0, &out),
        object->accNavigate(NAVDIR_NEXT, childVariant(1), &out),
        object->get_accDefaultAction(childVariant(CHILDID_SELF), &text),
        object->accDoDefaultAction(childVariant(CHILDID_SELF)),
    };
    for (const HRESULT result : results)
        EXPECT_EQ(result, RPC_E_DISCONNECTED);
    EXPECT_EQ(object->Release(), 0u);
}

} // namespace
} // namespace mirutena::testing
