/*
 * Runs a gadget on a fake front end and a fake clock and checks what reaches the screen, and where
 * presses, menus and the dialog land, at whole and fractional scales. ScaledGadget joins the
 * parts: a tick steps the clock, runs the gadget's timer and paints the areas the front end was
 * asked to repaint, so its screen holds the sum of the partial repaints. Tests compare that screen
 * with a picture painted afresh, or read what the fake front end recorded. The records pile up
 * until they are cleared, so a test that looks at one step clears them first.
 */
#include "common/gadget.h"
#include "common/painter.h"
#include "common/pixel_canvas.h"
#include "common/reduced_scene.h"
#include "fake_clock.h"
#include "fake_front_end.h"
#include "rendered_pixels.h"
#include "replay_random.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirutena::common {
namespace {

using namespace std::chrono_literals;
using enum core::ElementName;

// Names the scale in failure messages as a fraction, such as 7/4.
std::string named(Scale scale)
{
    return std::to_string(scale.numerator()) + "/" + std::to_string(scale.denominator());
}

// The gadget at a scale on the fake front end, with a screen of device
// pixels that shows what its repaints draw, as a front end's window does.
struct ScaledGadget
{
    explicit ScaledGadget(Scale s)
        : scale(s)
    {
        // Ten seconds before 12:40, so a short run of ticks crosses both a new minute and the
        // ten-minute redraw.
        clock.set(2024, 7, 18, 12, 39, 50);
        frontEnd.scale = scale;
        gadget.setScale(scale);
        gadget.start();
        screen.clipTo({ 0, 0, screen.size().width, screen.size().height });
        painter.paint(screen, core::clientArea);
        // The screen has just been painted whole, so the requests made while starting are dropped
        // and the first tick paints only its own.
        frontEnd.repaints.clear();
    }

    const core::ElementTable &table() const { return gadget.elements(); }
    // A tick a second on, its repaints drawn on the screen.
    void tick()
    {
        // The clock moves before the timer runs, so the gadget sees the new second.
        clock.step(1s);
        gadget.Timer1_Timer();
        // Draws whatever has been recorded since the last clear. Painting an older area again does
        // no harm, because the painter draws the present state.
        for (const std::vector<core::Rect> &areas : frontEnd.repaints) {
            for (const core::Rect &area : areas) {
                // The clip is in the screen's pixels, while paint takes the area in design pixels.
                // At scale 1 the two are the same.
                screen.clipTo(scale.whole() ? area : gadget.scene().deviceArea(area));
                painter.paint(screen, area);
            }
        }
    }
    // The whole client area painted afresh, from a scene built anew.
    std::vector<std::uint32_t> wholeRepaint()
    {
        // The new scene has not seen the earlier ticks, so a part the gadget's own scene failed to
        // renew shows up as a difference from the screen.
        ReducedScene fresh(table(), gadget.eyePatches());
        fresh.setScale(scale);
        Painter whole(table(), gadget.eyePatches(), &fresh);
        PixelCanvas canvas(screen.size());
        whole.paint(canvas, core::clientArea);
        return { canvas.pixels().begin(), canvas.pixels().end() };
    }

    // Members are initialised in this order, and the later ones use the earlier: the gadget is
    // given the front end, clock and random source, the painter is given the gadget's table, eye
    // patches and scene, and the screen takes its size from the scale.
    Scale scale;
    testing::FakeFrontEnd frontEnd;
    testing::FakeClock clock;
    testing::ReplayRandom random { { 0.0, 0.25, 0.45, 0.65, 0.85, 0.1, 0.5, 0.9, 0.7, 0.5, 0.3, 0.1,
        0.95, 0.99 } };
    Gadget gadget { frontEnd, clock, random };
    Painter painter { gadget.elements(), gadget.eyePatches(), &gadget.scene() };
    PixelCanvas screen { scale.device(core::clientArea.size()) };
};

TEST(PixelCanvas, ComposesThePicturesOfTheTableAsEachIsDrawnInTurn)
{
    // Twelve ticks reach 12:40:02, past the redraw at 12:40, so the comparison is made on a table
    // that has changed since the start.
    ScaledGadget f(1);
    for (int second = 0; second != 12; ++second)
        f.tick();
    PixelCanvas canvas(core::clientArea.size());
    Painter(f.table(), f.gadget.eyePatches()).paint(canvas, core::clientArea);
    EXPECT_EQ(std::vector<std::uint32_t>(canvas.pixels().begin(), canvas.pixels().end()),
        testing::renderedPictures(f.table()));
}

const Scale pictureScales[] = { 1, { 5, 4 }, { 3, 2 }, { 7, 4 } };

TEST(ReducedScene, HoldsPixelsAtAFractionalScaleOnly)
{
    // At a whole scale the scene stays inactive and takes no memory.
    for (const Scale scale : { Scale(1), Scale(2), Scale(3) }) {
        ScaledGadget f(scale);
        EXPECT_FALSE(f.gadget.scene().active()) << named(scale);
        EXPECT_EQ(f.gadget.scene().bytes(), 0u) << named(scale);
    }
    ScaledGadget f({ 3, 2 });
    EXPECT_TRUE(f.gadget.scene().active());
    EXPECT_EQ(f.gadget.scene().size(), (core::Size { 384, 288 }));
    // The design and device pixels of the client area, and the eyes'
    // area reduced for each frame.
    const std::size_t whole = (256u * 192 + 384 * 288) * 4;
    // The pixels alone take (49152 + 110592) * 4 = 638976 bytes. The reduced eye frames must add
    // something, but less than 100 KiB.
    EXPECT_GT(f.gadget.scene().bytes(), whole);
    EXPECT_LT(f.gadget.scene().bytes(), whole + 100 * 1024);
    // Back at a whole scale it is dropped.
    f.gadget.setScale(2);
    EXPECT_EQ(f.gadget.scene().bytes(), 0u);
}

TEST(ReducedScene, ARepaintOfWhatChangedEqualsAWholeRepaintAtEveryScale)
{
    // From 12:39:51 over the ten-minute redraw to 12:41:02: blinks, the
    // eyes opening, new minutes, new symbols and portrait.
    for (const Scale scale : pictureScales) {
        ScaledGadget f(scale);
        int partial = 0;
        for (int second = 0; second != 72; ++second) {
            // Cleared here so that the count below takes in this tick's areas only.
            f.frontEnd.repaints.clear();
            f.tick();
            for (const auto &areas : f.frontEnd.repaints) {
                for (const core::Rect &area : areas)
                    partial += area != core::clientArea;
            }
            ASSERT_EQ(
                std::vector<std::uint32_t>(f.screen.pixels().begin(), f.screen.pixels().end()),
                f.wholeRepaint())
                << named(scale) << ", " << second + 1 << " s after 12:39:50";
        }
        // Guards the comparison itself: if each tick asked for the whole client area, the screens
        // would match without testing partial repaints.
        EXPECT_GT(partial, 60) << named(scale);
    }
}

TEST(ReducedScene, ABlinkRepaintsOnlyTheEyesChangedPartAndAPixelAroundIt)
{
    ScaledGadget f({ 3, 2 });
    const core::Rect eyes = f.gadget.eyePatches().area();
    int blinks = 0;
    for (int second = 0; second != 72; ++second) {
        const std::optional<int> before = f.gadget.eyePatches().shownFrame();
        // A copy of the text, to be compared once the tick may have changed the label.
        const std::string clock = f.table().at({ Label1, 0 }).text;
        f.frontEnd.repaints.clear();
        f.tick();
        const std::optional<int> after = f.gadget.eyePatches().shownFrame();
        // Keeps only the ticks where one eye frame gave way to another. A new clock text brings
        // repaints of its own, and without a frame on both sides there is no change between frames
        // to measure.
        if (clock != f.table().at({ Label1, 0 }).text || before == after || !before || !after)
            continue;
        const core::Rect changed = *f.gadget.eyePatches().changedBetween(*before, *after);
        // One request holding one area: the changed part grown by repaintArea, not the whole area
        // of the eyes.
        ASSERT_EQ(f.frontEnd.repaints.size(), 1u);
        EXPECT_EQ(f.frontEnd.repaints[0], std::vector { f.scale.repaintArea(changed) });
        EXPECT_LT(changed.width * changed.height, eyes.width * eyes.height);
        ++blinks;
    }
    // Without this the test would pass even if the filter above let no tick through.
    EXPECT_GT(blinks, 2);
}

TEST(Gadget, APressAtAnyDevicePixelHitsTheElementDrawnThere)
{
    for (const Scale scale :
        { Scale(1), Scale(5, 4), Scale(3, 2), Scale(7, 4), Scale(2), Scale(3) }) {
        ScaledGadget f(scale);
        f.tick(); // the labels take their size
        const core::Size device = scale.device(core::clientArea.size());
        int menus = 0;
        for (int y = 0; y < device.height; y += 3) {
            for (int x = 0; x < device.width; x += 3) {
                // The topmost element whose device rectangle holds the point.
                const core::Element *drawn = nullptr;
                // The stack runs from the top down, so the first element that holds the point is
                // the one seen there, and the search stops.
                for (const core::Element &element : f.table().stack()) {
                    if (scale.device(element.pixelRect()).contains(x, y)) {
                        drawn = &element;
                        break;
                    }
                }
                f.frontEnd.menus.clear();
                f.gadget.mousePress(x, y, MouseButton::Right, {});
                const bool portrait = drawn && drawn->id.name == Image5;
                // A right press opens one menu where the portrait is on top, and none where
                // another element covers it or nothing lies there.
                ASSERT_EQ(f.frontEnd.menus.size(), portrait ? 1u : 0u)
                    << named(scale) << " at " << x << "," << y;
                menus += portrait;
            }
        }
        // Makes sure the grid of points met the portrait at all.
        EXPECT_GT(menus, 0) << named(scale);
    }
}

TEST(Gadget, TheKeyboardMenuAndTheDialogArePlacedInDevicePixels)
{
    struct Case
    {
        Scale scale;
        MenuPlace menu;
        core::Rect dialog;
    };
    // The menu opens at the middle of the client area in device pixels: at 3/2 that is 384 / 2 =
    // 192 and 288 / 2 = 144. The dialog is centred there too, with halves rounded up.
    const Case cases[] = { { 1, { false, 128, 96, true }, { 17, 34, 222, 125 } },
        { { 3, 2 }, { false, 192, 144, true }, { 26, 50, 333, 188 } },
        { { 7, 4 }, { false, 224, 168, true }, { 30, 59, 389, 219 } },
        { 2, { false, 256, 192, true }, { 34, 67, 444, 250 } } };
    for (const Case &c : cases) {
        ScaledGadget f(c.scale);
        f.gadget.openMenuFromKeyboard();
        ASSERT_EQ(f.frontEnd.menus.size(), 1u);
        EXPECT_EQ(f.frontEnd.menus[0], c.menu) << named(c.scale);
        f.gadget.run(Command::Version);
        ASSERT_EQ(f.frontEnd.dialogs.size(), 1u);
        EXPECT_EQ(f.frontEnd.dialogs[0], c.dialog) << named(c.scale);
    }
}

} // namespace
} // namespace mirutena::common
