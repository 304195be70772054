#include "common/face_choice.h"
#include "common/gadget.h"
#include "common/ver_info.h"
#include "core/captions.h"
#include "core/faces.h"
#include "core/texts.h"
#include "core/ver_info_design.h"
#include "fake_clock.h"
#include "fake_front_end.h"
#include "replay_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mirutena::common {
namespace {

// A face whose characters are `advance` pixels wide at 12 px and scale with
// the size; its lines are the size plus 5 tall, broken at the width.
DialogTextMeasure wrappingFace(int advance)
{
    return [advance](int pixelSize, std::string_view utf8, int width) {
        const int characters = static_cast<int>(core::characterCount(utf8));
        const int each = (advance * pixelSize + 11) / 12;
        const int perLine = std::max(1, width / each);
        const int lines = (characters + perLine - 1) / perLine;
        return core::Size { std::min(characters, perLine) * each, lines * (pixelSize + 5) };
    };
}

TEST(DialogTextFit, ShrinksOnePixelAtATimeUntilTheLinesFitNeverBelowNine)
{
    struct Case
    {
        const char *what;
        int advance; // at 12 px
        core::Rect place;
        int designSize;
        int fitting;
    };
    // Ten characters, as the credit line.
    const Case cases[] = {
        { "fits at the design's size", 10, { 0, 0, 113, 17 }, 12, 12 },
        { "exactly as wide as the label", 11, { 0, 0, 110, 17 }, 12, 12 },
        { "one pixel too wide: a second line the label cannot show", 12, { 0, 0, 119, 17 }, 12,
            11 },
        { "the credit line in a wide face", 12, { 0, 0, 113, 17 }, 12, 11 },
        { "two lines where the label holds two", 12, { 0, 0, 60, 34 }, 12, 12 },
        { "far too wide: 9 px, not less", 40, { 0, 0, 113, 17 }, 12, 9 },
        { "a design's size below 9 stays", 40, { 0, 0, 113, 17 }, 8, 8 },
    };
    for (const Case &c : cases) {
        const DialogText text { "Label1", "みどり作・こもれび堂", c.place, c.designSize };
        EXPECT_EQ(fittingPixelSize(text, wrappingFace(c.advance)), c.fitting) << c.what;
    }
}

TEST(DialogTextFit, EachLabelIsMeasuredAtItsWidthAndOnlyTheOneTooWideShrinks)
{
    std::vector<std::string> asked;
    const DialogTextMeasure measure = [&](int pixelSize, std::string_view utf8, int width) {
        asked.push_back(std::string(utf8) + "@" + std::to_string(width));
        // Only the credit line is too wide at 12 px.
        const bool credit = utf8 == core::verInfoCredit;
        return core::Size { credit && pixelSize == 12 ? width + 7 : width, 12 };
    };
    const VerInfoLayout layout = verInfoLayout("Yu Gothic UI", measure);
    EXPECT_EQ(layout.labels[0].pixelSize, 11) << "the credit line";
    EXPECT_EQ(layout.labels[1].pixelSize, core::verInfo::textPixelSize) << "the address";
    EXPECT_EQ(layout.labels[2].pixelSize, core::verInfo::titlePixelSize) << "the title";
    EXPECT_EQ(layout.button.pixelSize, core::verInfo::textPixelSize);
    const std::string credit = std::string(core::verInfoCredit) + "@113";
    EXPECT_EQ(std::count(asked.begin(), asked.end(), credit), 2) << "at 12 px, then at 11";
    EXPECT_NE(std::find(asked.begin(), asked.end(), std::string(core::verInfoTitle) + "@81"),
        asked.end());
}

struct GadgetOn
{
    explicit GadgetOn(testing::FakeFrontEnd &frontEnd)
        : gadget(frontEnd, clock, random)
    {
    }
    testing::FakeClock clock;
    testing::ReplayRandom random { { 0.5 } };
    Gadget gadget;
};

TEST(DialogTextFit, TheVersionDialogOpensWithItsTextsMeasuredInTheChosenFace)
{
    testing::FakeFrontEnd frontEnd;
    frontEnd.glyphs = { { "Meiryo", 9999 } };
    // Every character 12 pixels wide at 12 px: the credit line is 7 too wide.
    frontEnd.dialogMeasure = wrappingFace(12);
    GadgetOn on(frontEnd);
    on.gadget.run(Command::Version);
    ASSERT_EQ(frontEnd.layouts.size(), 1u);
    EXPECT_EQ(frontEnd.layouts[0].labels[0].pixelSize, 11);
    ASSERT_FALSE(frontEnd.dialogMeasureFaces.empty());
    for (const std::string &face : frontEnd.dialogMeasureFaces)
        EXPECT_EQ(face, "Meiryo");
}

TEST(NoUsableFace, OneLineOnStderrNamesTheFacesTriedWhereTheClockCannotBeDrawn)
{
    struct Case
    {
        const char *what;
        std::map<std::string, std::size_t> installed;
        std::size_t defaultFaceGlyphs;
        bool said;
        // The line of a face at an em, by name; others have an ordinary one.
        std::map<std::string, std::function<LineMetrics(int)>> lines = {};
    };
    // DejaVu's maths face: its cell reaches 2.4 em above the baseline and
    // 1.9 em below it; a digit, 0.74 em above.
    const auto mathsFace = [](int em) {
        return LineMetrics { em, em * 2408 / 1000, em * 1858 / 1000, em * 742 / 1000, 1 };
    };
    // Its ascent below the tops of its glyphs: their ink above the label.
    const auto lowAscent = [](int em) { return LineMetrics { em, em / 2, em / 2, em * 3 / 4, 1 }; };
    // No room below the baseline: the date's brackets below the label.
    const auto noDescent = [](int em) { return LineMetrics { em, em, 0, em * 3 / 4, em / 8 }; };
    const Case cases[] = {
        { "a face of the list with every glyph", { { "IPAPGothic", 9999 } }, 0, false },
        { "none of the list, a default face with the digits", {}, 11, false },
        { "none of the list, a default face without them", {}, 10, true },
        { "the face chosen lacks a digit", { { "Meiryo", 10 } }, 9999, true },
        { "none of the list, a default face with a tall cell", {}, 11, false,
            { { "", mathsFace } } },
        { "none of the list, a default face whose glyphs rise above the label", {}, 11, true,
            { { "", lowAscent } } },
        { "the only face of the list draws below the label", { { "Meiryo", 9999 } }, 9999, true,
            { { "Meiryo", noDescent } } },
    };
    for (const Case &c : cases) {
        testing::FakeFrontEnd frontEnd;
        frontEnd.glyphs = c.installed;
        frontEnd.defaultFaceGlyphs = c.defaultFaceGlyphs;
        frontEnd.lines = c.lines;
        ::testing::internal::CaptureStderr();
        {
            GadgetOn on(frontEnd);
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (!c.said) {
            EXPECT_EQ(said, "") << c.what;
            continue;
        }
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
        EXPECT_EQ(said.back(), '\n') << c.what;
        for (const std::string_view face : core::japaneseFaces)
            EXPECT_NE(said.find(face), std::string::npos) << c.what << ": " << face;
    }
}

} // namespace
} // namespace mirutena::common
