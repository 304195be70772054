// The gadget end to end on the headless front end: a faked day on its
// frames, and the menu and the dialog answered on its console.

#include "fake_clock.h"
#include "headless/console.h"
#include "headless/form1_window.h"
#include "headless/painter.h"
#include "replay_random.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace mirutena::headless {
namespace {

using enum core::ElementName;
using namespace std::chrono_literals;

std::vector<std::uint32_t> paintedWhole(common::Gadget &gadget)
{
    LabelFonts fonts(gadget.face());
    common::Painter loop(gadget.elements(), gadget.eyePatches(), &gadget.scene());
    ElementPainter painter(loop, fonts);
    painter.paint(core::clientArea);
    return { painter.pixels().begin(), painter.pixels().end() };
}

bool differsWithin(
    std::span<const std::uint32_t> a, std::span<const std::uint32_t> b, const core::Rect &area)
{
    for (int y = area.y; y < area.bottom(); ++y) {
        for (int x = area.x; x < area.right(); ++x) {
            const auto at = static_cast<std::size_t>(y * core::clientArea.width + x);
            if (a[at] != b[at])
                return true;
        }
    }
    return false;
}

// A console fed through a pipe, saying into a file the test reads back.
struct Session
{
    struct Pipe
    {
        Pipe() { EXPECT_EQ(pipe(ends), 0); }
        ~Pipe()
        {
            for (const int end : ends) {
                if (end >= 0)
                    close(end);
            }
        }
        int ends[2] = { -1, -1 };
    };

    ~Session() { std::fclose(said); }
    void type(std::string_view lines) const
    {
        EXPECT_EQ(
            write(input.ends[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    void closeInput() { close(std::exchange(input.ends[1], -1)); }
    std::string transcript() const
    {
        std::fflush(said);
        std::rewind(said);
        std::string text;
        for (int c; (c = std::fgetc(said)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }

    Pipe input;
    std::FILE *said = std::tmpfile();
    Console console { input.ends[0], said };
    testing::FakeClock clock;
    // Thirteen numbers for seven draws a redraw: each redraw draws anew.
    testing::ReplayRandom random { { 0.05, 0.9, 0.3, 0.7, 0.5, 0.1, 0.95, 0.6, 0.2, 0.8, 0.4, 0.65,
        0.35 } };
};

// Ticks every second from midnight to midnight: the forecast and the
// presenter are drawn anew at each turn of ten minutes and at no other
// tick, and what each redraw leaves on the frame is what a whole paint shows.
TEST(HeadlessDay, TheForecastIsRedrawnEveryTenMinutesAndNeverBetween)
{
    Session f;
    f.clock.set(2024, 7, 18, 0, 0, 0);
    Form1Window window(f.clock, f.random, f.console);
    common::Gadget &gadget = window.gadget();
    std::vector<std::string> redraws;
    int checkedFrames = 0;
    for (int second = 0; second <= 24 * 60 * 60; ++second) {
        const std::size_t draws = f.random.draws();
        const std::vector<std::uint32_t> before(window.shown().begin(), window.shown().end());
        gadget.Timer1_Timer();
        if (f.random.draws() != draws) {
            redraws.push_back(gadget.elements().at({ Label1, 0 }).text);
            const std::span<const std::uint32_t> after = window.shown();
            bool forecastChanged = false;
            for (int slot = 0; slot < 6; ++slot)
                forecastChanged |= differsWithin(
                    before, after, gadget.elements().at({ Image2, slot }).pixelRect());
            EXPECT_TRUE(forecastChanged) << "at " << redraws.back();
            EXPECT_TRUE(std::ranges::equal(after, paintedWhole(gadget))) << "at " << redraws.back();
            ++checkedFrames;
        }
        f.clock.step(1s);
    }
    ASSERT_EQ(redraws.size(), 144u);
    for (std::size_t redraw = 0; redraw != redraws.size(); ++redraw) {
        const std::size_t minutes = (redraw + 1) * 10 % (24 * 60);
        EXPECT_EQ(redraws[redraw],
            std::to_string(minutes / 60) + ":" + std::to_string(minutes % 60 / 10) + "0");
    }
    EXPECT_EQ(gadget.elements().at({ Label2, 0 }).text, "7月19日（金）");
    EXPECT_TRUE(std::ranges::equal(window.shown(), paintedWhole(gadget)));
}

// A right press on the portrait: the menu, said with its items; the version
// command's dialog, said element by element, open until "ok"; a dismissed
// menu runs nothing.
TEST(HeadlessConsole, TheMenuAndTheDialogAreAnsweredLineByLine)
{
    Session f;
    f.clock.set(2024, 7, 18, 12, 34, 56);
    Form1Window window(f.clock, f.random, f.console);
    f.type("press 240 130 right\ngver\nframe\nok\nmenu\nnone\npress 5 5 left\nwhatever\n");
    f.closeInput();
    window.run();
    const std::string said = f.transcript();
    const std::string_view expected[] = {
        "menu at the pointer gver=ﾊﾞｰｼﾞｮﾝ情報 goff=終了\n",
        "dialog ﾊﾞｰｼﾞｮﾝ情報 222x125+17+34\n",
        "  Image1 ",
        "  Label3 ",
        " ミルテナver2.1 (",
        "  Label1 ",
        " みどり作・こもれび堂 (",
        "  Label2 ",
        " https://mirutena.example/ (",
        "  Command1 ",
        " ＯＫ\n",
        "dialog: only \"ok\" closes it\n",
        "dialog closed\n",
        "menu at 128,96 gver=ﾊﾞｰｼﾞｮﾝ情報 goff=終了\n",
        "unknown: whatever\n",
    };
    std::size_t at = 0;
    for (const std::string_view part : expected) {
        const std::size_t found = said.find(part, at);
        ASSERT_NE(found, std::string::npos) << "no \"" << part << "\" after\n"
                                            << said.substr(0, at) << "\nin\n"
                                            << said;
        at = found + part.size();
    }
    EXPECT_EQ(said.find("dialog", said.find("menu at 128,96")), std::string::npos)
        << "the dismissed menu ran nothing";
}

TEST(HeadlessConsoleDeathTest, TheExitCommandEndsTheProgramWithStatus0)
{
    EXPECT_EXIT(
        {
            Session f;
            f.clock.set(2024, 7, 18, 12, 34, 56);
            Form1Window window(f.clock, f.random, f.console);
            f.type("menu\ngoff\n");
            window.run();
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The timer on the real clock fires while the menu waits for its answer,
// and the tick's changes are painted and told then.
TEST(HeadlessConsole, TheClockGoesOnWhileTheMenuIsOpen)
{
    Session f;
    f.clock.set(2024, 7, 18, 12, 34, 56);
    Form1Window window(f.clock, f.random, f.console);
    const std::vector<std::uint32_t> before(window.shown().begin(), window.shown().end());
    f.type("menu\n");
    std::jthread answer([&f] {
        std::this_thread::sleep_for(1500ms);
        f.type("none\n");
        f.closeInput();
    });
    window.run();
    const std::string said = f.transcript();
    const std::size_t menu = said.find("menu at");
    ASSERT_NE(menu, std::string::npos) << said;
    EXPECT_NE(said.find("name Label1(0) 12:34", menu), std::string::npos) << said;
    EXPECT_EQ(window.gadget().elements().at({ Label1, 0 }).text, "12:34");
    EXPECT_FALSE(std::ranges::equal(window.shown(), before)) << "the tick was painted";
}

// "frame FILE" writes what is shown as a binary PPM.
TEST(HeadlessConsole, AFrameIsWrittenAsPpmOnRequest)
{
    Session f;
    f.clock.set(2024, 7, 18, 12, 34, 56);
    Form1Window window(f.clock, f.random, f.console);
    window.gadget().Timer1_Timer();
    const std::string path = ::testing::TempDir() + "headless_frame.ppm";
    window.take("frame " + path);
    EXPECT_NE(f.transcript().find("frame " + path + "\n"), std::string::npos);
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    const std::string header = "P6\n256 192\n255\n";
    ASSERT_EQ(bytes.size(), header.size() + 256 * 192 * 3);
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    const std::span<const std::uint32_t> shown = window.shown();
    for (std::size_t pixel = 0; pixel != shown.size(); ++pixel) {
        for (std::size_t channel = 0; channel != 3; ++channel) {
            ASSERT_EQ(static_cast<unsigned char>(bytes[header.size() + pixel * 3 + channel]),
                shown[pixel] >> (16 - 8 * channel) & 0xFF)
                << "pixel " << pixel;
        }
    }
    window.take("frame /no/such/folder/frame.ppm");
    EXPECT_NE(
        f.transcript().find("frame: cannot write /no/such/folder/frame.ppm"), std::string::npos);
}

} // namespace
} // namespace mirutena::headless
