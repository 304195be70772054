#include "conformance.h"

#include "common/face_choice.h"
#include "core/blend.h"
#include "core/form1_design.h"
#include "core/texts.h"
#include "fake_clock.h"
#include "rendered_pixels.h"
#include "replay_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace mirutena::conformance {
namespace {

using enum core::ElementName;
using std::chrono::seconds;

constexpr int width = core::clientArea.width;

FrontEndUnderTest &frontEnd()
{
    static const std::unique_ptr<FrontEndUnderTest> made = frontEndUnderTest();
    return *made;
}

// Where two frames differ: how many pixels, and the box around them.
::testing::AssertionResult sameFrames(const Frame &got, const Frame &wanted)
{
    if (got.size() != wanted.size())
        return ::testing::AssertionFailure()
            << "frames of " << got.size() << " and " << wanted.size() << " pixels";
    std::size_t count = 0;
    for (std::size_t at = 0; at != got.size(); ++at)
        count += got[at] != wanted[at] ? 1u : 0u;
    if (count == 0)
        return ::testing::AssertionSuccess();
    const core::Rect box = testing::differingRect(got, wanted);
    const auto first = std::ranges::mismatch(got, wanted);
    const auto hex = [](std::uint32_t rgb) {
        std::ostringstream out;
        out << "0x" << std::hex << std::setw(6) << std::setfill('0') << rgb;
        return out.str();
    };
    return ::testing::AssertionFailure()
        << count << " pixels differ, within " << box.width << "x" << box.height << "+" << box.x
        << "+" << box.y << "; the first " << hex(*first.in1) << " for " << hex(*first.in2);
}

std::size_t distinctColours(Frame frame)
{
    std::ranges::sort(frame);
    return static_cast<std::size_t>(std::ranges::unique(frame).begin() - frame.begin());
}

// The client area cut along these columns and rows.
std::vector<core::Rect> tiles(std::vector<int> columns, std::vector<int> rows)
{
    std::vector<core::Rect> out;
    for (std::size_t row = 0; row + 1 < rows.size(); ++row) {
        for (std::size_t column = 0; column + 1 < columns.size(); ++column)
            out.push_back({ columns[column], rows[row], columns[column + 1] - columns[column],
                rows[row + 1] - rows[row] });
    }
    return out;
}

// The start-up's symbols and portrait, then those of each ten-minute redraw.
testing::ReplayRandom knownRandom()
{
    return testing::ReplayRandom(
        { 0.0, 0.25, 0.45, 0.65, 0.85, 0.1, 0.5, 0.9, 0.7, 0.5, 0.3, 0.1, 0.95, 0.99 });
}

struct Shown
{
    explicit Shown(int year, int month, int day, int hour, int minute, int second)
    {
        clock.set(year, month, day, hour, minute, second);
        window = frontEnd().open(clock, random);
    }
    testing::FakeClock clock;
    testing::ReplayRandom random = knownRandom();
    std::unique_ptr<Window> window;
};

// Painted in parts, the table shows what one whole paint shows: no seam, no
// pixel left out or drawn twice at a part's edge, and the eyes' patch, where
// the canvas blends as core::over, the same as the eyes drawn apart.
TEST(Conformance, PartialPaintsTileIntoTheWholePaint)
{
    Shown f(2024, 7, 18, 9, 5, 57);
    f.clock.step(seconds { 1 });
    f.window->tick(); // the labels have texts
    common::Gadget &gadget = f.window->gadget();
    const core::ElementTable &table = gadget.elements();
    core::EyePatches &patches = gadget.eyePatches();
    const std::string_view face = gadget.face();
    const Frame whole = frontEnd().paint(table, patches, face, std::span(&core::clientArea, 1));
    ASSERT_GT(distinctColours(whole), 100u) << "the whole paint shows the pictures";

    const core::Rect eyes = patches.area();
    const core::Rect clock = table.at({ Label1, 0 }).pixelRect();
    const struct
    {
        const char *what;
        std::vector<core::Rect> parts;
    } cases[] = {
        { "a grid of odd cuts",
            tiles({ 0, 1, 37, 100, 101, 169, 201, 255, 256 },
                { 0, 1, 45, 75, 76, 107, 150, 191, 192 }) },
        { "the eyes' rectangle and what lies around it",
            tiles({ 0, eyes.x, eyes.right(), width }, { 0, eyes.y, eyes.bottom(), 192 }) },
        { "the clock's rectangle cut through its middle",
            tiles({ 0, clock.x, clock.x + clock.width / 2, clock.right(), width },
                { 0, clock.y, clock.y + clock.height / 2, clock.bottom(), 192 }) },
    };
    for (const auto &c : cases)
        EXPECT_TRUE(sameFrames(frontEnd().paint(table, patches, face, c.parts), whole)) << c.what;
}

// A portrait of many colours and eyes of every alpha over it.
struct BlendTable
{
    static core::Picture portrait()
    {
        std::vector<std::uint32_t> pixels;
        for (std::uint32_t y = 0; y < 192; ++y) {
            for (std::uint32_t x = 0; x < 256; ++x)
                pixels.push_back(
                    0xFF000000u | (x * 7 % 256) << 16 | (y * 11 % 256) << 8 | ((x + y) * 5 % 256));
        }
        return { 256, 192, std::move(pixels), false };
    }
    static core::Picture eye(std::uint32_t tint)
    {
        std::vector<std::uint32_t> pixels;
        for (std::uint32_t at = 0; at < 32 * 32; ++at) {
            const std::uint32_t alpha = (at * tint) % 256;
            const auto part = [&](std::uint32_t shift) {
                return alpha * ((at * (shift + 3) + tint) % 256) / 255 << shift;
            };
            pixels.push_back(alpha << 24 | part(16) | part(8) | part(0));
        }
        return { 32, 32, std::move(pixels), true };
    }

    core::Picture portrait_ = portrait();
    core::Picture first_ = eye(1);
    core::Picture second_ = eye(3);
    core::ElementTable table { core::form1Elements(
                                   [this](core::ElementId id) -> const core::Picture * {
                                       if (id == core::ElementId { Image5, 0 })
                                           return &portrait_;
                                       if (id.name == Image3 && id.index < 3)
                                           return &first_;
                                       if (id.name == Image4 && id.index < 3)
                                           return &second_;
                                       return nullptr;
                                   }),
        [](const core::LabelStyle &, std::string_view) { return core::Size {}; } };
    core::EyePatches patches { table };

    // Every picture composed by core::over, from the bottom of the stack up.
    Frame composed() const
    {
        Frame out(static_cast<std::size_t>(width * 192));
        for (int y = 0; y < 192; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint32_t pixel = 0xFF000000u;
                for (auto element = table.stack().rbegin(); element != table.stack().rend();
                     ++element) {
                    const core::Rect at = element->pixelRect();
                    if (element->picture && at.contains(x, y)) {
                        const std::uint32_t above = element->picture->pixel(x - at.x, y - at.y);
                        pixel = element->picture->masked() ? core::over(above, pixel) : above;
                    }
                }
                out[static_cast<std::size_t>(y * width + x)] = pixel & 0xFFFFFFu;
            }
        }
        return out;
    }
};

// A canvas that says it blends as core::over gets each blink drawn as a
// copy of a patch composed by core::over; its own blend must give the same
// pixels, alpha by alpha.
TEST(Conformance, ACanvasThatClaimsTheEyePatchBlendBlendsAsCoreOver)
{
    BlendTable f;
    const Frame whole = frontEnd().paint(f.table, f.patches, "", std::span(&core::clientArea, 1));
    // Painter composes the patches only for a canvas that claims the blend.
    if (f.patches.patchesOf(&f.portrait_).empty())
        GTEST_SKIP() << "the canvas does not claim the eye patches' blend";
    EXPECT_TRUE(sameFrames(whole, f.composed())) << "the eyes drawn apart";
    const core::Rect eyes = f.patches.area();
    EXPECT_TRUE(sameFrames(
        frontEnd().paint(f.table, f.patches, "",
            tiles({ 0, eyes.x, eyes.right(), width }, { 0, eyes.y, eyes.bottom(), 192 })),
        whole))
        << "the eyes drawn as their patch";
}

// Each tick's repaint leaves the window as a whole paint of its state shows
// it: no trace of a longer text, an older picture or an eye frame before.
struct Day
{
    const char *what;
    int year, month, day, hour, minute, second;
    int ticks;
    const char *clockAtEnd;
    const char *dateAtEnd;
};

void PrintTo(const Day &day, std::ostream *out)
{
    *out << day.what;
}

class ConformanceRepaints : public ::testing::TestWithParam<Day>
{
};

TEST_P(ConformanceRepaints, LeaveWhatAWholePaintShows)
{
    const Day &day = GetParam();
    Shown f(day.year, day.month, day.day, day.hour, day.minute, day.second);
    EXPECT_TRUE(sameFrames(f.window->shown(), f.window->paintedWhole())) << "the first paint";
    const core::ElementTable &table = f.window->gadget().elements();
    for (int tick = 1; tick <= day.ticks; ++tick) {
        f.clock.step(seconds { 1 });
        const Frame before = f.window->shown();
        f.window->tick();
        const Frame after = f.window->shown();
        EXPECT_TRUE(sameFrames(after, f.window->paintedWhole()))
            << "tick " << tick << ", " << table.at({ Label1, 0 }).text;
        if (tick == 1) {
            EXPECT_NE(after, before) << "the first tick shows the labels";
        }
    }
    EXPECT_EQ(table.at({ Label1, 0 }).text, day.clockAtEnd);
    EXPECT_EQ(table.at({ Label2, 0 }).text, day.dateAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Days, ConformanceRepaints,
    ::testing::Values(
        Day { "ABlinkCycleAndANewMinute", 2024, 7, 18, 9, 5, 57, 6, "9:06", "7月18日（木）" },
        Day { "ATenMinuteRedrawAndALongerClock", 2024, 7, 18, 9, 59, 58, 4, "10:00",
            "7月18日（木）" },
        Day { "NewYearAShorterClockAndDate", 2024, 12, 31, 23, 59, 58, 3, "0:00", "1月1日（水）" },
        Day { "ALongerDate", 2024, 10, 9, 23, 59, 58, 3, "0:00", "10月10日（木）" }),
    [](const auto &instance) { return std::string(instance.param.what); });

// The test machines have IPAPGothic (fonts-ipafont-gothic) and no face
// before it in the face list.
TEST(Conformance, AFaceIsFoundByEachOfItsNamesButForCase)
{
    Shown f(2024, 7, 18, 12, 0, 0);
    common::FrontEnd &faces = f.window->frontEnd();
    EXPECT_EQ(f.window->gadget().face(), "IPAPGothic");
    const struct
    {
        std::string_view name;
        bool installed;
    } cases[] = { { "IPAPGothic", true }, { "IPA Pゴシック", true }, { "ipapgothic", true },
        { "IPAPGOTHIC", true }, { "IPAPGothi", false }, { "ｉｐａｐｇｏｔｈｉｃ", false },
        { "No Such Face Anywhere", false } };
    for (const auto &c : cases)
        EXPECT_EQ(faces.faceInstalled(c.name), c.installed) << c.name;
    const std::string &shown = common::shownCharacters();
    EXPECT_EQ(faces.glyphsInFace("IPAPGothic", shown), core::characterCount(shown));
    EXPECT_EQ(faces.glyphsInFace("IPAPGothic", "0123456789:"), 11u);
}

// One line's measure grows with its text and keeps its height; a dialog's
// text breaks between kana and after blanks, never inside a word, which
// widens it instead.
TEST(Conformance, TextsAreMeasuredAsTheyAreDrawn)
{
    Shown f(2024, 7, 18, 12, 0, 0);
    common::FrontEnd &fonts = f.window->frontEnd();
    const core::LabelStyle &style = core::clockLabelStyle();
    const core::Size four = fonts.measureText(style, "9:59");
    const core::Size five = fonts.measureText(style, "10:00");
    EXPECT_GT(five.width, four.width);
    EXPECT_EQ(five.height, four.height);
    EXPECT_GE(five.height, style.pixelSize);
    EXPECT_EQ(fonts.measureText(style, "").width, 0);

    const std::string_view face = f.window->gadget().face();
    const core::Size line = fonts.measureDialogText(face, 12, "ミルテナ", 400);
    const core::Size kana = fonts.measureDialogText(face, 12, "ミルテナミルテナミルテナ", 60);
    EXPECT_LE(kana.width, 60);
    EXPECT_GE(kana.height, 3 * line.height);
    const core::Size words = fonts.measureDialogText(face, 12, "mirutena example", 80);
    EXPECT_LE(words.width, 80);
    EXPECT_GE(words.height, 2 * line.height);
    const core::Size word = fonts.measureDialogText(face, 12, "mirutenaexample", 40);
    EXPECT_GT(word.width, 40);
    EXPECT_EQ(word.height, line.height);
}

} // namespace
} // namespace mirutena::conformance
