#include "form1_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mirutena::core {
namespace {

using enum ElementName;
using testing::Form1Fixture;
using namespace std::chrono_literals;

const double justBelowOne = std::nextafter(1.0, 0.0);

TEST(FormLoad, SeedsThenDrawsSlotsInOrderThenThePortrait)
{
    Form1Fixture f({ 0.0, 0.2, 0.4, 0.6, 0.8, justBelowOne, 0.5 });
    f.clock.set(2024, 7, 18, 9, 5, 30);
    f.form.Form_Load();

    EXPECT_EQ(f.random.seeds(), 1);
    EXPECT_EQ(f.random.draws(), 7u);
    const int expectedSymbols[] = { 0, 1, 2, 3, 4, 4 };
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(f.shown(Image2, slot), f.pictures.symbol(expectedSymbols[slot])) << slot;
    EXPECT_EQ(f.shown(Image5), f.pictures.portrait(4)); // int(0.5 * 6) + 1 = 4
    EXPECT_EQ(f.form.lastTenDigit(), "0");
    EXPECT_EQ(f.form.blinkStep(), 0);
}

TEST(FormLoad, MapsTheBoundsOfTheRandomRangeToTheFirstAndLastPicture)
{
    struct Case
    {
        double r;
        int symbol, portrait;
    } cases[] = { { 0.0, 0, 1 }, { justBelowOne, 4, 6 } };
    for (const Case &c : cases) {
        Form1Fixture f({ c.r });
        f.form.Form_Load();
        for (int slot = 0; slot < 6; ++slot)
            EXPECT_EQ(f.shown(Image2, slot), f.pictures.symbol(c.symbol));
        EXPECT_EQ(f.shown(Image5), f.pictures.portrait(c.portrait));
    }
}

TEST(FormLoad, LeavesLabelsEmptyAndEyesOnTheirStartPicturesUntilTheFirstTick)
{
    Form1Fixture f;
    f.clock.set(2024, 7, 18, 9, 5, 30);
    f.form.Form_Load();
    EXPECT_EQ(f.text(Label1), "");
    EXPECT_EQ(f.text(Label2), "");
    EXPECT_EQ(f.shown(Image3), f.pictures.eye1Frame(0));
    EXPECT_EQ(f.shown(Image4), f.pictures.eye2Frame(0));
    // Slots shrink from their design size to the symbol's, the portrait to the client area.
    EXPECT_EQ(f.form.elements().at({ Image2, 0 }).pixelRect(), (Rect { 168, 8, 32, 32 }));
    EXPECT_EQ(f.form.elements().at({ Image5, 0 }).pixelRect(), clientArea);

    f.clock.step(1s);
    f.form.Timer1_Timer();
    EXPECT_EQ(f.text(Label1), "9:05");
    EXPECT_EQ(f.text(Label2), "7月18日（木）");
}

TEST(Blink, OpenOpenClosedOnBothEyesAndTheStartPictureNeverReturns)
{
    Form1Fixture f;
    f.clock.set(2024, 7, 18, 9, 5, 30);
    f.form.Form_Load();
    const int frames[] = { 1, 1, 2, 1, 1, 2, 1, 1, 2, 1 };
    for (int tick = 0; tick < 10; ++tick) {
        f.clock.step(1s);
        f.form.Timer1_Timer();
        EXPECT_EQ(f.shown(Image3), f.pictures.eye1Frame(frames[tick])) << "tick " << tick + 1;
        EXPECT_EQ(f.shown(Image4), f.pictures.eye2Frame(frames[tick])) << "tick " << tick + 1;
    }
}

TEST(Blink, ARedrawLeavesTheEyesAndTheCycleGoesOnAcrossIt)
{
    Form1Fixture f(
        { 0.1, 0.3, 0.5, 0.7, 0.9, 0.1, 0.2, /* redraw: */ 0.9, 0.7, 0.5, 0.3, 0.1, 0.9, 0.9 });
    f.clock.set(2024, 7, 18, 9, 9, 58);
    f.form.Form_Load();
    f.clock.step(1s);
    f.form.Timer1_Timer(); // 9:09:59, step 0 -> 1
    const Picture *slotBefore = f.shown(Image2, 0);
    const Picture *portraitBefore = f.shown(Image5);
    f.clock.step(1s);
    f.form.Timer1_Timer(); // 9:10:00 redraws, step 1 -> 2
    EXPECT_EQ(f.redraws(), 1u);
    EXPECT_NE(f.shown(Image2, 0), slotBefore);
    EXPECT_NE(f.shown(Image5), portraitBefore);
    EXPECT_EQ(f.form.blinkStep(), 2);
    EXPECT_EQ(f.shown(Image3), f.pictures.eye1Frame(1));
    f.clock.step(1s);
    f.form.Timer1_Timer(); // the closed frame comes on schedule
    EXPECT_EQ(f.shown(Image3), f.pictures.eye1Frame(2));
    EXPECT_EQ(f.shown(Image4), f.pictures.eye2Frame(2));
}

// Start at one time, tick once a second for a while, then jump the clock and
// tick once more: how many redraws come, and what digit is remembered.
struct TenMinuteCase
{
    const char *name;
    int hour, minute, second; // start-up
    int steadyTicks; // one second apart
    std::chrono::seconds jump; // then the clock jumps, then one more tick
    std::size_t redraws;
    const char *lastDigit;
};

class TenMinuteRedraw : public ::testing::TestWithParam<TenMinuteCase>
{
};

TEST_P(TenMinuteRedraw, RedrawsOnceForEachNewTensDigit)
{
    const TenMinuteCase &c = GetParam();
    Form1Fixture f;
    f.clock.set(2024, 7, 18, c.hour, c.minute, c.second);
    f.form.Form_Load();
    for (int i = 0; i < c.steadyTicks; ++i) {
        f.clock.step(1s);
        f.form.Timer1_Timer();
    }
    f.clock.step(c.jump);
    f.form.Timer1_Timer();
    EXPECT_EQ(f.redraws(), c.redraws);
    EXPECT_EQ(f.form.lastTenDigit(), c.lastDigit);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, TenMinuteRedraw,
    ::testing::Values(
        // 9:05:30 up to 9:09:59 redraws nothing; 9:10:00 once.
        TenMinuteCase { "upToNineTen", 9, 5, 30, 268, 1s, 0, "0" },
        TenMinuteCase { "atNineTen", 9, 5, 30, 269, 1s, 1, "1" },
        TenMinuteCase { "nineToTen", 9, 59, 58, 1, 1s, 1, "0" },
        TenMinuteCase { "midnight", 23, 59, 58, 1, 1s, 1, "0" },
        // Jumps that keep the tens digit redraw nothing; one that changes it, once.
        TenMinuteCase { "resumeKeepsDigit", 9, 5, 0, 1, 62min, 0, "0" },
        TenMinuteCase { "setbackKeepsDigit", 9, 8, 0, 1, -65min, 0, "0" },
        TenMinuteCase { "jumpChangesDigit", 9, 5, 0, 1, 10min, 1, "1" },
        TenMinuteCase { "hourOfTicks", 9, 5, 30, 3600, 1s, 6, "0" }),
    [](const auto &test) { return std::string(test.param.name); });

// Jumps that land on the same minute of another hour, or the same time of
// another day (thirteen weeks back, of the same day and weekday of another
// month): the texts follow every part of the reading they show.
TEST(Tick, TextsFollowAJumpThatKeepsTheMinuteOrTheTime)
{
    struct Case
    {
        const char *name;
        std::chrono::seconds jump;
        const char *clock, *date;
    } cases[] = {
        { "sameSecond", 0s, "9:05", "7月18日（木）" },
        { "nextSecond", 1s, "9:05", "7月18日（木）" },
        { "anHour", 1h, "10:05", "7月18日（木）" },
        { "halfADay", 12h, "21:05", "7月18日（木）" },
        { "aDay", 24h, "9:05", "7月19日（金）" },
        { "aWeek", 7 * 24h, "9:05", "7月25日（木）" },
        { "aYearBack", -366 * 24h, "9:05", "7月18日（火）" },
        { "thirteenWeeksBack", -13 * 7 * 24h, "9:05", "4月18日（木）" },
    };
    for (const Case &c : cases) {
        Form1Fixture f;
        f.clock.set(2024, 7, 18, 9, 5, 30);
        f.form.Form_Load();
        f.form.Timer1_Timer();
        f.clock.step(c.jump);
        f.form.Timer1_Timer();
        EXPECT_EQ(f.text(Label1), c.clock) << c.name;
        EXPECT_EQ(f.text(Label2), c.date) << c.name;
    }
}

TEST(Tick, ClockGrowsAtTenAndTheDateTurnsAtMidnight)
{
    Form1Fixture f;
    f.clock.set(2024, 12, 31, 9, 59, 59);
    f.form.Form_Load();
    f.form.Timer1_Timer();
    EXPECT_EQ(f.text(Label1), "9:59");
    f.clock.step(1s);
    f.form.Timer1_Timer();
    EXPECT_EQ(f.text(Label1), "10:00");

    f.clock.set(2024, 12, 31, 23, 59, 59);
    f.form.Timer1_Timer();
    EXPECT_EQ(f.text(Label1), "23:59");
    EXPECT_EQ(f.text(Label2), "12月31日（火）");
    f.clock.step(1s);
    f.form.Timer1_Timer();
    EXPECT_EQ(f.text(Label1), "0:00");
    EXPECT_EQ(f.text(Label2), "1月1日（水）");
}

// A clock that moves on a second after every reading: if a tick read the
// clock more than once, its texts would mix two seconds (for instance "10:0",
// a ":" remembered as the digit, or the old month with the new day).
TEST(Tick, DerivesEveryTextFromOneReading)
{
    struct Case
    {
        int year, month, day, hour, minute, second;
    } cases[]
        = { { 2024, 7, 18, 9, 59, 55 }, { 2024, 12, 31, 23, 59, 55 }, { 2024, 2, 29, 23, 59, 57 } };
    for (const Case &c : cases) {
        Form1Fixture f;
        f.clock.set(c.year, c.month, c.day, c.hour, c.minute, c.second);
        f.clock.setAdvancePerReading(1s);
        f.form.Form_Load();
        for (int tick = 0; tick < 10; ++tick) {
            const int before = f.clock.readings();
            f.form.Timer1_Timer();
            EXPECT_EQ(f.clock.readings(), before + 1);
            const std::string &clock = f.text(Label1);
            ASSERT_TRUE(clock.size() == 4 || clock.size() == 5) << clock;
            EXPECT_EQ(clock[clock.size() - 3], ':') << clock;
            EXPECT_TRUE(f.form.lastTenDigit() >= "0" && f.form.lastTenDigit() <= "5")
                << f.form.lastTenDigit();
            // Just past midnight the date is the new day's; before it the old one's.
            const bool newDay = clock.rfind("0:0", 0) == 0;
            const bool yearEnd = c.month == 12;
            if (newDay) {
                EXPECT_EQ(f.text(Label2), yearEnd ? "1月1日（水）" : "3月1日（金）");
            } else if (c.hour == 23) {
                EXPECT_EQ(f.text(Label2), yearEnd ? "12月31日（火）" : "2月29日（木）");
            }
        }
        // The tens digit turned once in these ten seconds: one redraw.
        EXPECT_EQ(f.redraws(), 1u);
    }
}

TEST(Commands, VersionShowsTheDialogAndExitEndsTheProgram)
{
    Form1Fixture f;
    f.form.gver_Click();
    EXPECT_EQ(f.windowSystem.dialogs, 1);
    EXPECT_EQ(f.windowSystem.ends, 0);
    f.form.goff_Click();
    EXPECT_EQ(f.windowSystem.ends, 1);
}

} // namespace
} // namespace mirutena::core
