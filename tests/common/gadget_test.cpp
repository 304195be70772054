#include "common/face_choice.h"
#include "common/gadget.h"
#include "core/faces.h"
#include "core/form1.h"
#include "core/shown_names.h"
#include "fake_clock.h"
#include "fake_front_end.h"
#include "rendered_pixels.h"
#include "replay_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace mirutena::common {
namespace {

using namespace std::chrono_literals;
using enum core::ElementName;

// A gadget on the fake front end, a fake clock at 12:34:56 and known
// random numbers, started as a front end starts it.
struct Fixture
{
    explicit Fixture(std::map<std::string, std::size_t> faces = { { "IPAPGothic", 9999 } })
        : frontEnd(withFaces(std::move(faces)))
        , clock(at(12, 34, 56))
        , gadget(frontEnd, clock, random)
    {
    }

    static testing::FakeFrontEnd withFaces(std::map<std::string, std::size_t> faces)
    {
        testing::FakeFrontEnd frontEnd;
        frontEnd.glyphs = std::move(faces);
        return frontEnd;
    }
    static testing::FakeClock at(int hour, int minute, int second)
    {
        testing::FakeClock clock;
        clock.set(2024, 7, 18, hour, minute, second);
        return clock;
    }

    const core::ElementTable &table() const { return gadget.elements(); }
    core::Rect rectOf(core::ElementName name, int index = 0) const
    {
        return table().at({ name, index }).pixelRect();
    }
    void tickAt(int hour, int minute, int second)
    {
        clock.set(2024, 7, 18, hour, minute, second);
        gadget.Timer1_Timer();
    }

    testing::FakeFrontEnd frontEnd;
    testing::FakeClock clock;
    testing::ReplayRandom random { { 0.0, 0.25, 0.45, 0.65, 0.85, 0.1, 0.5, 0.9, 0.7, 0.5, 0.3, 0.1,
        0.95, 0.99 } };
    Gadget gadget;
};

std::set<std::tuple<int, int, int, int>> asSet(const std::vector<core::Rect> &rects)
{
    std::set<std::tuple<int, int, int, int>> out;
    for (const core::Rect &r : rects)
        out.emplace(r.x, r.y, r.width, r.height);
    return out;
}

TEST(Gadget, LoadsWithoutAskingTheFrontEndToShowAnythingUntilStarted)
{
    Fixture f;
    EXPECT_EQ(f.random.seeds(), 1) << "Form_Load has run";
    EXPECT_NE(f.table().at({ Image5, 0 }).picture, nullptr);
    EXPECT_TRUE(f.table().damage().empty()) << "the first show paints everything anyway";
    EXPECT_TRUE(f.frontEnd.repaints.empty());
    EXPECT_TRUE(f.frontEnd.delays.empty());
    EXPECT_TRUE(f.frontEnd.told.empty());
    EXPECT_EQ(f.frontEnd.measures, 0) << "the labels stay empty until the first tick";

    f.gadget.start();
    EXPECT_EQ(f.frontEnd.repaints, (std::vector<std::vector<core::Rect>> { { core::clientArea } }))
        << "the first paint is of the whole client area";
    EXPECT_EQ(f.frontEnd.measures, 0);
    ASSERT_EQ(f.frontEnd.delays.size(), 1u);
    EXPECT_EQ(f.frontEnd.delays[0], 1005ms);
    // Form_Load showed the presenter and the six symbols, not yet the labels.
    ASSERT_EQ(f.frontEnd.told.size(), 1u);
    EXPECT_EQ(f.frontEnd.told[0], core::ToldNames::Changes("111111100"));
}

TEST(Gadget, EveryTickArmsTheNextJustAfterTheSecondTurns)
{
    Fixture f;
    f.gadget.start();
    const std::pair<int, std::chrono::milliseconds> cases[] = { { 0, 1005ms }, { 5, 1000ms },
        { 400, 605ms }, { 504, 501ms }, { 506, 1499ms }, { 999, 1006ms } };
    for (const auto &[millisecond, delay] : cases) {
        f.frontEnd.delays.clear();
        f.clock.setMillisecond(millisecond);
        f.clock.step(1s);
        f.gadget.Timer1_Timer();
        ASSERT_EQ(f.frontEnd.delays.size(), 1u) << millisecond;
        EXPECT_EQ(f.frontEnd.delays[0], delay) << millisecond << " ms into the second";
    }
}

TEST(Gadget, RepaintsExactlyWhatATickChangedOnceAndNothingOnAQuietTick)
{
    Fixture f;
    f.gadget.start();
    const auto stepOnce = [&](int hour, int minute, int second) {
        f.frontEnd.repaints.clear();
        const core::ElementTable &table = f.table();
        std::vector<core::Rect> before;
        for (const core::Element &element : table.stack())
            before.push_back(element.pixelRect());
        std::vector<const void *> shownBefore;
        for (const core::Element &element : table.stack())
            shownBefore.push_back(element.picture);
        std::vector<std::string> textBefore;
        for (const core::Element &element : table.stack())
            textBefore.push_back(element.text);
        const std::vector<std::uint32_t> pixelsBefore = testing::renderedPictures(table);
        f.tickAt(hour, minute, second);
        // Found without the table's own list: old and new areas of what
        // changed, and of a blink alone the pixels that differ.
        std::vector<core::Rect> changed;
        bool blinked = false;
        for (std::size_t i = 0; i != table.stack().size(); ++i) {
            const core::Element &element = table.stack()[i];
            if (element.picture == shownBefore[i] && element.text == textBefore[i])
                continue;
            if (element.id == core::ElementId { Image3, 0 }
                || element.id == core::ElementId { Image4, 0 }) {
                blinked = true;
                continue;
            }
            for (const core::Rect &r : { before[i], element.pixelRect() }) {
                const core::Rect seen = r.intersected(core::clientArea);
                if (!seen.isEmpty())
                    changed.push_back(seen);
            }
        }
        if (blinked) {
            const core::Rect eyes
                = testing::differingRect(pixelsBefore, testing::renderedPictures(table));
            const core::Rect overlays { 169, 75, 63, 32 };
            EXPECT_TRUE(overlays.contains(eyes) && eyes != overlays)
                << "the frames differ in part of the eyes only";
            changed.push_back(eyes);
        }
        return changed;
    };

    struct Step
    {
        const char *what;
        int hour, minute, second;
    };
    const Step steps[] = { { "first tick: labels and open eyes", 12, 34, 56 },
        { "eyes stay open in the same minute", 12, 34, 57 }, { "eyes close", 12, 34, 58 },
        { "a new minute, eyes open", 12, 35, 0 }, { "ten-minute redraw", 12, 40, 0 } };
    int quiet = 0;
    for (const Step &step : steps) {
        const std::vector<core::Rect> changed = stepOnce(step.hour, step.minute, step.second);
        if (changed.empty()) {
            ++quiet;
            EXPECT_TRUE(f.frontEnd.repaints.empty()) << step.what;
            continue;
        }
        ASSERT_EQ(f.frontEnd.repaints.size(), 1u) << step.what << ": one repaint a tick";
        EXPECT_EQ(asSet(f.frontEnd.repaints[0]), asSet(changed)) << step.what;
        EXPECT_TRUE(f.table().damage().empty()) << step.what;
    }
    EXPECT_EQ(quiet, 1) << "the eyes staying open in the same minute";
}

TEST(Gadget, APortraitNoLongerShownIsForgottenByTheFrontEndWithItsPatches)
{
    Fixture f;
    f.gadget.start();
    f.tickAt(12, 34, 56); // the eyes open: the portrait's patches are made
    const core::Picture *old = f.table().at({ Image5, 0 }).picture;
    ASSERT_NE(old, nullptr);
    std::vector<const core::Picture *> patches;
    for (const core::Picture &patch : f.gadget.eyePatches().patchesOf(old))
        patches.push_back(&patch);
    ASSERT_EQ(patches.size(), 3u);
    EXPECT_TRUE(f.frontEnd.forgotten.empty());

    f.tickAt(12, 40, 0); // the redraw picks portrait 6
    const core::Picture *now = f.table().at({ Image5, 0 }).picture;
    ASSERT_NE(now, old);
    std::vector<const core::Picture *> expected = patches;
    expected.push_back(old);
    EXPECT_EQ(f.frontEnd.forgotten, expected) << "every view of its pixels, then the portrait";
    EXPECT_TRUE(f.gadget.eyePatches().patchesOf(old).empty());

    // The same portrait picked again forgets nothing.
    f.frontEnd.forgotten.clear();
    f.tickAt(12, 40, 1);
    ASSERT_EQ(f.table().at({ Image5, 0 }).picture, now);
    EXPECT_TRUE(f.frontEnd.forgotten.empty());
}

TEST(Gadget, OnlyARightPressOnTheBarePortraitPopsUpTheMenuAtThePointer)
{
    Fixture f;
    f.gadget.start();
    f.tickAt(12, 34, 56); // the labels take their size
    struct Place
    {
        const char *what;
        core::Rect rect;
        bool portrait;
    };
    const Place places[] = { { "clock", f.rectOf(Label1), false },
        { "date", f.rectOf(Label2), false }, { "first eye", f.rectOf(Image3), false },
        { "second eye", f.rectOf(Image4), false }, { "slot 0", f.rectOf(Image2, 0), false },
        { "slot 5", f.rectOf(Image2, 5), false }, { "portrait", { 240, 130, 1, 1 }, true },
        { "portrait's corner", { 0, 191, 1, 1 }, true } };
    for (const Place &place : places) {
        for (const MouseButton button :
            { MouseButton::Left, MouseButton::Right, MouseButton::Middle, MouseButton::Other }) {
            f.frontEnd.menus.clear();
            f.gadget.mousePress(place.rect.x + place.rect.width / 2,
                place.rect.y + place.rect.height / 2, button, { .shift = true });
            const bool wanted = place.portrait && button == MouseButton::Right;
            ASSERT_EQ(f.frontEnd.menus.size(), wanted ? 1u : 0u)
                << place.what << ", button " << static_cast<int>(button);
            if (wanted) {
                EXPECT_TRUE(f.frontEnd.menus[0].atPointer) << place.what;
                EXPECT_FALSE(f.frontEnd.menus[0].fromKeyboard) << place.what;
            }
        }
    }
}

TEST(Gadget, TheKeyboardMenuOpensOverTheMiddleOfThePortraitAsAKeyboardMenu)
{
    Fixture f;
    f.gadget.start();
    f.gadget.openMenuFromKeyboard();
    ASSERT_EQ(f.frontEnd.menus.size(), 1u);
    const core::Rect portrait = f.rectOf(Image5);
    EXPECT_EQ(f.frontEnd.menus[0],
        (MenuPlace {
            false, portrait.x + portrait.width / 2, portrait.y + portrait.height / 2, true }));
    EXPECT_EQ(f.frontEnd.menus[0], (MenuPlace { false, 128, 96, true }));

    // The portrait's middle, not the window's: with a smaller picture shown
    // the two part.
    f.gadget.form().elements().setPicture({ Image5, 0 }, f.table().at({ Image1, 0 }).picture);
    f.gadget.openMenuFromKeyboard();
    ASSERT_EQ(f.frontEnd.menus.size(), 2u);
    EXPECT_EQ(f.frontEnd.menus[1], (MenuPlace { false, 16, 16, true }));
}

TEST(Gadget, RunsTheChosenCommandOnceTheMenuHasClosed)
{
    struct Case
    {
        const char *what;
        Command chosen;
        int dialogs;
        int ends;
    };
    const Case cases[] = { { "version", Command::Version, 1, 0 }, { "exit", Command::Exit, 0, 1 },
        { "dismissed", Command::None, 0, 0 } };
    for (const Case &c : cases) {
        for (const bool fromKeyboard : { false, true }) {
            Fixture f;
            f.gadget.start();
            f.frontEnd.menuAnswer = c.chosen;
            // Nothing runs while the menu is up.
            f.frontEnd.whileMenuOpen = [&] {
                EXPECT_TRUE(f.frontEnd.dialogs.empty() && f.frontEnd.ends == 0) << c.what;
            };
            if (fromKeyboard)
                f.gadget.openMenuFromKeyboard();
            else
                f.gadget.mousePress(240, 130, MouseButton::Right, {});
            EXPECT_EQ(static_cast<int>(f.frontEnd.dialogs.size()), c.dialogs) << c.what;
            EXPECT_EQ(f.frontEnd.ends, c.ends) << c.what;
        }
    }
}

TEST(GadgetDeathTest, TheExitCommandEndsTheProcessAtOnceWithStatus0)
{
    EXPECT_EXIT(
        {
            Fixture f;
            f.frontEnd.endForReal = true;
            f.gadget.run(Command::Exit);
            std::fputs("returned\n", stderr);
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST(Gadget, TheTimerGoesOnWhileTheMenuIsOpen)
{
    Fixture f;
    f.gadget.start();
    f.frontEnd.whileMenuOpen = [&] { f.tickAt(12, 34, 57); };
    f.gadget.mousePress(240, 130, MouseButton::Right, {});
    EXPECT_EQ(f.table().at({ Label1, 0 }).text, "12:34");
    EXPECT_EQ(f.frontEnd.delays.size(), 2u);
}

TEST(Gadget, OneVerInfoMadeOnFirstUseShowsCentredOverTheWindowInTheChosenFace)
{
    Fixture f({ { "VL PGothic", 9999 } });
    f.gadget.start();
    EXPECT_EQ(f.gadget.verInfo(), nullptr) << "none before it is asked for";
    f.gadget.run(Command::Version);
    const VerInfo *first = f.gadget.verInfo();
    ASSERT_NE(first, nullptr);
    f.gadget.run(Command::Version);
    EXPECT_EQ(f.gadget.verInfo(), first);
    ASSERT_EQ(f.frontEnd.dialogs.size(), 2u);
    // 222 x 125 centred over 256 x 192, each half rounded down.
    EXPECT_EQ(f.frontEnd.dialogs[0], (core::Rect { 17, 34, 222, 125 }));
    EXPECT_EQ(f.frontEnd.dialogFaces[0], "VL PGothic");
}

TEST(VerInfoLayout, IsTheDesignCentredAtEveryScale)
{
    const VerInfoLayout layout
        = verInfoLayout("IPAPGothic", [](int pixelSize, std::string_view, int) {
              return core::Size { 1, pixelSize };
          });
    EXPECT_EQ(layout.caption, "ﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(layout.placeOver(1), (core::Rect { 17, 34, 222, 125 }));
    EXPECT_EQ(layout.placeOver(2), (core::Rect { 34, 67, 444, 250 }));
    EXPECT_EQ(layout.labels[0].text, "みどり作・こもれび堂");
    EXPECT_EQ(layout.labels[2].pixelSize, 16);
    EXPECT_EQ(layout.button.text, "ＯＫ");
    EXPECT_EQ(layout.logo.width(), layout.logoPlace.width);
    EXPECT_EQ(layout.logo.height(), layout.logoPlace.height);
}

TEST(Gadget, AtANewScaleTheLabelsAreMeasuredAnewAndRepainted)
{
    Fixture f;
    f.gadget.start();
    f.tickAt(12, 34, 56);
    const core::Rect clock = f.rectOf(Label1);
    const core::Rect date = f.rectOf(Label2);
    f.frontEnd.repaints.clear();

    f.gadget.remeasure();
    EXPECT_TRUE(f.frontEnd.repaints.empty()) << "the same measure, nothing moved";

    f.frontEnd.widthPerCharacter = 15;
    f.gadget.remeasure();
    EXPECT_EQ(
        f.rectOf(Label1), (core::Rect { clock.x, clock.y, clock.width * 3 / 2, clock.height }));
    // The date keeps its right edge.
    EXPECT_EQ(f.rectOf(Label2).right(), date.right());
    EXPECT_EQ(f.rectOf(Label2).width, date.width * 3 / 2);
    ASSERT_EQ(f.frontEnd.repaints.size(), 1u);
    EXPECT_EQ(asSet(f.frontEnd.repaints[0]),
        asSet({ clock, f.rectOf(Label1), date, f.rectOf(Label2).intersected(core::clientArea) }));
    EXPECT_EQ(f.table().at({ Label1, 0 }).text, "12:34") << "the texts stay";
}

TEST(Gadget, TellsTheScreenReaderExactlyTheNamesThatChanged)
{
    Fixture f;
    f.gadget.start();
    f.frontEnd.told.clear();
    struct Step
    {
        const char *what;
        int hour, minute, second;
    };
    const Step steps[]
        = { { "first tick: the labels", 12, 34, 56 }, { "the eyes alone", 12, 34, 57 },
              { "a new minute", 12, 35, 0 }, { "ten-minute redraw", 12, 40, 0 } };
    for (const Step &step : steps) {
        std::array<std::string, core::readingOrder.size()> before;
        for (std::size_t i = 0; i != before.size(); ++i)
            before[i] = core::shownName(f.table(), core::readingOrder[i]);
        f.frontEnd.told.clear();
        f.tickAt(step.hour, step.minute, step.second);
        core::ToldNames::Changes changed;
        for (std::size_t i = 0; i != before.size(); ++i)
            changed[i] = before[i] != core::shownName(f.table(), core::readingOrder[i]);
        if (changed.none()) {
            EXPECT_TRUE(f.frontEnd.told.empty()) << step.what;
            continue;
        }
        ASSERT_EQ(f.frontEnd.told.size(), 1u) << step.what;
        EXPECT_EQ(f.frontEnd.told[0], changed) << step.what;
    }
}

TEST(Gadget, ChoosesItsFaceByTheShownCharacters)
{
    const std::size_t all = core::characterCount(shownCharacters());
    Fixture f({ { std::string(core::designFamily), all - 1 }, { "IPAPGothic", all },
        { "Noto Sans CJK JP", all } });
    EXPECT_EQ(f.gadget.face(), "IPAPGothic");
    // A face with every glyph whose ink would lie outside the labels is passed over.
    testing::FakeFrontEnd frontEnd
        = Fixture::withFaces({ { std::string(core::designFamily), all }, { "IPAPGothic", all } });
    frontEnd.lines[std::string(core::designFamily)] = [](int em) {
        return LineMetrics { em, em / 2, em / 2, em * 3 / 4, 1 };
    };
    EXPECT_EQ(Gadget(frontEnd, f.clock, f.random).face(), "IPAPGothic");
    EXPECT_EQ(Fixture(std::map<std::string, std::size_t> {}).gadget.face(), "")
        << "none installed: the front end's default";
}

} // namespace
} // namespace mirutena::common
