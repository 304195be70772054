#include "form1_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace mirutena::core {
namespace {

using enum ElementName;
using testing::Form1Fixture;
using namespace std::chrono_literals;

// A gadget after start-up and one tick at 9:05:30 on 18 July 2024.
struct Running : Form1Fixture
{
    Running()
    {
        clock.set(2024, 7, 18, 9, 5, 30);
        form.Form_Load();
        form.Timer1_Timer();
        form.elements().clearDamage();
    }
};

struct PressCase
{
    const char *what;
    int x, y;
    std::int16_t button, shift;
    int menus;
    friend std::ostream &operator<<(std::ostream &out, const PressCase &c) { return out << c.what; }
};

class PressRouting : public ::testing::TestWithParam<PressCase>
{
};

TEST_P(PressRouting, OnlyARightPressOnThePortraitOpensTheMenu)
{
    const PressCase &c = GetParam();
    Running f;
    f.form.mousePress(c.x, c.y, c.button, c.shift);
    EXPECT_EQ(f.windowSystem.menus, c.menus) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, PressRouting,
    ::testing::Values(PressCase { "bare portrait", 250, 4, 2, 0, 1 },
        PressCase { "bare portrait, lower left", 2, 188, 2, 0, 1 },
        PressCase { "portrait with shift, ctrl and alt", 250, 4, 2, 1 | 2 | 4, 1 },
        PressCase { "portrait, left button", 250, 4, 1, 0, 0 },
        PressCase { "portrait, middle button", 250, 4, 4, 0, 0 },
        PressCase { "clock", 5, 5, 2, 0, 0 },
        // The fake font makes the date 80 pixels wide, ending at 249.
        PressCase { "date", 245, 170, 2, 0, 0 }, PressCase { "date's left end", 170, 161, 2, 0, 0 },
        PressCase { "slot 0", 170, 10, 2, 0, 0 }, PressCase { "slot 1", 167, 135, 2, 0, 0 },
        PressCase { "slot 2", 81, 153, 2, 0, 0 }, PressCase { "slot 3", 103, 119, 2, 0, 0 },
        PressCase { "slot 4", 16, 120, 2, 0, 0 }, PressCase { "slot 5", 159, 95, 2, 0, 0 },
        PressCase { "first eye", 170, 76, 2, 0, 0 }, PressCase { "second eye", 231, 106, 2, 0, 0 },
        PressCase { "just right of the date", 250, 170, 2, 0, 1 }));

TEST(Lookup, AnUnknownIdIsAnErrorThatNamesIt)
{
    Running f;
    const ElementTable &table = f.form.elements();
    EXPECT_EQ(table.at({ Image5, 6 }).id, (ElementId { Image5, 6 }));
    for (const ElementId unknown : { ElementId { Image2, 6 }, ElementId { Image5, 7 },
             ElementId { Label1, 1 }, ElementId { Image1, -1 } }) {
        try {
            table.at(unknown);
            ADD_FAILURE() << "no error for index " << unknown.index;
        } catch (const std::out_of_range &error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("(" + std::to_string(unknown.index) + ")"), std::string::npos)
                << message;
        }
    }
    EXPECT_THROW(f.form.elements().setText({ Label2, 3 }, "x"), std::out_of_range);
}

TEST(HitTest, ThePictureStoresAreNeverHit)
{
    Running f;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 256; ++x) {
            const Element *hit = f.form.elements().topmostAt(x, y);
            ASSERT_NE(hit, nullptr);
            const bool store = hit->id.name == Image1
                || (hit->id.name == Image5 && hit->id.index != 0)
                || ((hit->id.name == Image3 || hit->id.name == Image4) && hit->id.index != 0);
            EXPECT_FALSE(store) << x << "," << y;
        }
    }
}

TEST(Labels, TheDateKeepsItsRightEdgeAndTheClockItsLeftEdge)
{
    Running f;
    struct Case
    {
        int month, day, hour;
        int dateWidth, clockWidth;
    } cases[] = { { 1, 1, 9, 70, 40 }, { 12, 31, 10, 90, 50 }, { 7, 18, 0, 80, 40 } };
    for (const Case &c : cases) {
        f.clock.set(2024, c.month, c.day, c.hour, 0, 0);
        f.form.Timer1_Timer();
        const Rect date = f.form.elements().at({ Label2, 0 }).pixelRect();
        EXPECT_EQ(date.right(), 249);
        EXPECT_EQ(date.y, 160);
        EXPECT_EQ(date.width, c.dateWidth);
        const Rect clock = f.form.elements().at({ Label1, 0 }).pixelRect();
        EXPECT_EQ(clock.x, 0);
        EXPECT_EQ(clock.y, 0);
        EXPECT_EQ(clock.width, c.clockWidth);
    }
}

TEST(Damage, AQuietTickReportsNothing)
{
    Running f; // the first tick opened the eyes and wrote both labels
    f.clock.step(1s);
    f.form.Timer1_Timer(); // eyes stay open, same minute
    EXPECT_TRUE(f.form.elements().damage().empty());
}

TEST(Damage, ABlinkReportsExactlyTheTwoEyes)
{
    Running f;
    f.clock.step(1s);
    f.form.Timer1_Timer();
    f.clock.step(1s);
    f.form.Timer1_Timer(); // the eyes close
    std::vector<Rect> damage = f.form.elements().damage();
    std::sort(damage.begin(), damage.end(), [](const Rect &a, const Rect &b) { return a.x < b.x; });
    const std::vector<Rect> eyes { { 169, 75, 32, 32 }, { 200, 75, 32, 32 } };
    EXPECT_EQ(damage, eyes);
}

TEST(Damage, AShrinkingClockReportsWhereItWasAndWhereItIs)
{
    Running f;
    f.clock.set(2024, 7, 18, 23, 59, 59);
    f.form.Timer1_Timer();
    f.form.elements().clearDamage();
    f.clock.step(1s); // 23:59 -> 0:00, and the date turns
    f.form.Timer1_Timer();
    const auto &damage = f.form.elements().damage();
    const auto has
        = [&](Rect r) { return std::find(damage.begin(), damage.end(), r) != damage.end(); };
    EXPECT_TRUE(has({ 0, 0, 50, 27 }));
    EXPECT_TRUE(has({ 0, 0, 40, 27 }));
    // 7月18日（木） gives way to 7月19日（金）, as wide: one place, listed once.
    EXPECT_EQ(std::count(damage.begin(), damage.end(), Rect { 169, 160, 80, 24 }), 1);
    // Damage never leaves the client area.
    for (const Rect &r : damage)
        EXPECT_EQ(r.intersected(clientArea), r);
}

// What may have moved, for whoever caches where elements draw: blinks and
// quiet ticks leave the layout alone, a new text or a redraw does not.
TEST(LayoutChanges, CountNewTextsAndNewPicturesButNotBlinks)
{
    Running f;
    const ElementTable &table = f.form.elements();
    const unsigned before = table.layoutChanges();
    for (int tick = 0; tick < 3; ++tick) { // open, open, closed: same minute
        f.clock.step(1s);
        f.form.Timer1_Timer();
    }
    EXPECT_EQ(table.layoutChanges(), before);

    f.clock.set(2024, 7, 18, 9, 6, 0); // the clock text
    f.form.Timer1_Timer();
    const unsigned afterText = table.layoutChanges();
    EXPECT_GT(afterText, before);

    f.form.elements().setPicture({ Image5, 0 }, nullptr); // the portrait dropped
    EXPECT_GT(table.layoutChanges(), afterText);
}

} // namespace
} // namespace mirutena::core
