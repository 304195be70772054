#include "conformance.h"
#include "headless/console.h"
#include "headless/fonts.h"
#include "headless/form1_window.h"
#include "headless/painter.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace mirutena::conformance {
namespace {

Frame frameOf(std::span<const std::uint32_t> pixels)
{
    Frame frame(pixels.begin(), pixels.end());
    for (std::uint32_t &pixel : frame)
        pixel &= 0xFFFFFFu;
    return frame;
}

// A console that never brings a line and says nothing.
struct QuietConsole
{
    QuietConsole()
        : input(open("/dev/null", O_RDONLY))
        , output(std::fopen("/dev/null", "w"))
        , console(input, output)
    {
    }
    ~QuietConsole()
    {
        std::fclose(output);
        close(input);
    }
    int input;
    std::FILE *output;
    headless::Console console;
};

class HeadlessWindow final : public Window
{
public:
    HeadlessWindow(platform::Clock &clock, platform::RandomSource &random)
        : window_(clock, random, quiet_.console)
    {
    }
    common::Gadget &gadget() override { return window_.gadget(); }
    common::FrontEnd &frontEnd() override { return window_; }
    void tick() override { window_.gadget().Timer1_Timer(); }
    Frame shown() override { return frameOf(window_.shown()); }
    Frame paintedWhole() override
    {
        headless::LabelFonts fonts(gadget().face());
        common::Painter loop(gadget().elements(), gadget().eyePatches(), &gadget().scene());
        headless::ElementPainter painter(loop, fonts);
        painter.paint(core::clientArea);
        return frameOf(painter.pixels());
    }

private:
    QuietConsole quiet_;
    headless::Form1Window window_;
};

class Headless final : public FrontEndUnderTest
{
public:
    std::unique_ptr<Window> open(platform::Clock &clock, platform::RandomSource &random) override
    {
        return std::make_unique<HeadlessWindow>(clock, random);
    }
    Frame paint(const core::ElementTable &table, core::EyePatches &patches, std::string_view face,
        std::span<const core::Rect> areas) override
    {
        headless::LabelFonts fonts(face);
        common::Painter loop(table, patches);
        headless::ElementPainter painter(loop, fonts);
        for (const core::Rect &area : areas)
            painter.paint(area);
        return frameOf(painter.pixels());
    }
};

} // namespace

std::unique_ptr<FrontEndUnderTest> frontEndUnderTest()
{
    return std::make_unique<Headless>();
}

} // namespace mirutena::conformance
