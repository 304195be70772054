#include "core/shown_names.h"

#include "form1_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mirutena::core {
namespace {

using enum ElementName;
using testing::Form1Fixture;

std::vector<std::string> names(const ElementTable &table)
{
    std::vector<std::string> out;
    for (const ElementId id : readingOrder)
        out.emplace_back(shownName(table, id));
    return out;
}

TEST(ShownNames, APointFindsTheTopmostSeenElementAndTheEyesArePartOfThePresenter)
{
    Form1Fixture fixture;
    fixture.clock.set(2024, 7, 18, 9, 5, 30);
    fixture.form.Form_Load();
    fixture.form.Timer1_Timer();
    const ElementTable &table = fixture.form.elements();
    const auto middle = [&](ElementName name, int index) {
        const Rect r = table.at({ name, index }).pixelRect();
        return std::pair { r.x + r.width / 2, r.y + r.height / 2 };
    };
    struct Case
    {
        const char *what;
        std::pair<int, int> at;
        std::optional<std::size_t> position;
    };
    const Case cases[] = { { "clock", middle(Label1, 0), 0 }, { "date", middle(Label2, 0), 1 },
        { "first eye", middle(Image3, 0), 2 }, { "second eye", middle(Image4, 0), 2 },
        { "bare portrait", { 240, 130 }, 2 }, { "slot 0", middle(Image2, 0), 3 },
        { "slot 5", middle(Image2, 5), 8 }, { "outside the window", { 300, 10 }, std::nullopt } };
    for (const Case &c : cases)
        EXPECT_EQ(readingPositionAt(table, c.at.first, c.at.second), c.position) << c.what;
}

TEST(ShownNames, FollowWhatEachSeenElementShows)
{
    // Start-up draws symbols 0 1 2 3 4 0; the redraw at 9:10 draws 4 3 2 1 0 4.
    Form1Fixture fixture(
        { 0.0, 0.25, 0.45, 0.65, 0.85, 0.1, 0.5, 0.9, 0.7, 0.5, 0.3, 0.1, 0.95, 0.99 });
    fixture.clock.set(2024, 7, 18, 9, 9, 59);
    fixture.form.Form_Load();
    const ElementTable &table = fixture.form.elements();
    // Until the first tick the labels are empty, as on screen.
    EXPECT_EQ(names(table),
        (std::vector<std::string> {
            "", "", "お天気キャスター", "晴れ", "くもり", "雨", "雪", "ぶた", "晴れ" }));

    fixture.form.Timer1_Timer();
    fixture.clock.step(std::chrono::seconds { 1 });
    fixture.form.Timer1_Timer();
    EXPECT_EQ(names(table),
        (std::vector<std::string> { "9:10", "7月18日（木）", "お天気キャスター", "ぶた", "雪", "雨",
            "くもり", "晴れ", "ぶた" }));
}

TEST(ShownNames, TheWindowIsDescribedByTheClockAndTheDateShownNow)
{
    Form1Fixture fixture;
    fixture.clock.set(2024, 7, 18, 9, 59, 59);
    fixture.form.Form_Load();
    const ElementTable &table = fixture.form.elements();
    EXPECT_EQ(windowDescription(table), "") << "before the first tick";
    fixture.form.Timer1_Timer();
    EXPECT_EQ(windowDescription(table), "9:59 7月18日（木）");
    fixture.clock.step(std::chrono::seconds { 1 });
    fixture.form.Timer1_Timer();
    EXPECT_EQ(windowDescription(table), "10:00 7月18日（木）");
}

// A reader that meets the window before the first tick hears the time
// anyway; afterwards the labels are what it hears, a new reading waiting
// for the next tick.
TEST(ShownNames, TheFormDescribesAFreshReadingUntilTheFirstTick)
{
    Form1Fixture fixture;
    fixture.clock.set(2024, 7, 18, 9, 59, 59);
    fixture.form.Form_Load();
    EXPECT_EQ(fixture.form.description(), "9:59 7月18日（木）") << "before the first tick";
    fixture.clock.step(std::chrono::seconds { 1 });
    EXPECT_EQ(fixture.form.description(), "10:00 7月18日（木）") << "read afresh when asked";
    fixture.form.Timer1_Timer();
    fixture.clock.step(std::chrono::hours { 24 });
    EXPECT_EQ(fixture.form.description(), "10:00 7月18日（木）") << "the labels, once filled";
}

TEST(ShownNames, AreEmptyForSlotsAndPortraitWithoutAPicture)
{
    Form1Fixture fixture;
    // Before Form_Load nothing has been drawn into the slots or the portrait.
    for (const ElementId id : readingOrder)
        EXPECT_EQ(shownName(fixture.form.elements(), id), "");
}

TEST(ToldNames, ReportEachChangedPositionOnce)
{
    // Start-up draws symbols 0 1 2 3 4 0; the redraw at 9:10 draws 4 3 2 1 0 4,
    // so slot 2 (rain) and the portrait keep their names across it.
    Form1Fixture fixture(
        { 0.0, 0.25, 0.45, 0.65, 0.85, 0.1, 0.5, 0.9, 0.7, 0.5, 0.3, 0.1, 0.95, 0.99 });
    fixture.clock.set(2024, 7, 18, 9, 9, 58);
    fixture.form.Form_Load();
    ToldNames told(fixture.form.elements());
    EXPECT_TRUE(told.takeChanges().none());

    fixture.form.Timer1_Timer(); // 9:09:58: the labels get their first texts
    EXPECT_EQ(told.takeChanges(), ToldNames::Changes("000000011"));
    fixture.clock.step(std::chrono::seconds { 1 });
    fixture.form.Timer1_Timer(); // 9:09:59: only the eyes change
    EXPECT_TRUE(told.takeChanges().none());
    fixture.clock.step(std::chrono::seconds { 1 });
    fixture.form.Timer1_Timer(); // 9:10:00: the clock and five slots
    EXPECT_EQ(told.takeChanges(), ToldNames::Changes("111011001"));
    EXPECT_TRUE(told.takeChanges().none());
}

} // namespace
} // namespace mirutena::core
