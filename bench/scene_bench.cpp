// The common layer's cost at a fractional scale: the whole scene composed
// and reduced, as at a new scale, and a steady tick through the gadget with
// the scene kept up to date, beside the same tick at scale 1.

#include "common/gadget.h"
#include "core/texts.h"
#include "fake_clock.h"
#include "replay_random.h"
#include "steady_seconds.h"

#include <benchmark/benchmark.h>

namespace mirutena {
namespace {

// Answers what the gadget asks and draws nothing.
class QuietFrontEnd final : public common::FrontEnd
{
public:
    core::Size measureText(const core::LabelStyle &style, std::string_view utf8) override
    {
        return { 12 * static_cast<int>(core::characterCount(utf8)), style.pixelSize };
    }
    void repaintAreas(std::span<const core::Rect> areas) override
    {
        benchmark::DoNotOptimize(areas.data());
    }
    void forgetPicture(const core::Picture &) override { }
    void armTimer(std::chrono::milliseconds) override { }
    common::Command popupMenu(common::MenuPlace) override { return common::Command::None; }
    void showVersionDialog(common::VerInfoLayout) override { }
    void endProgram() override { }
    void tellNamesChanged(core::ToldNames::Changes) override { }
    bool faceInstalled(std::string_view) override { return true; }
    std::size_t glyphsInFace(std::string_view, std::string_view characters) override
    {
        return core::characterCount(characters);
    }
    common::LineMetrics lineMetrics(
        std::string_view, const core::LabelStyle &style, std::string_view) override
    {
        return { style.pixelSize, style.pixelSize, 0, style.pixelSize, 0 };
    }
    core::Size measureDialogText(std::string_view, int pixelSize, std::string_view, int) override
    {
        return { 0, pixelSize };
    }
};

struct Setup
{
    Setup()
    {
        clock.set(2024, 7, 18, 9, 1, 0);
        gadget.start();
        gadget.Timer1_Timer();
    }
    QuietFrontEnd frontEnd;
    testing::FakeClock clock;
    testing::ReplayRandom random { { 0.1, 0.5, 0.9, 0.3, 0.7, 0.2, 0.5 } };
    common::Gadget gadget { frontEnd, clock, random };
};

// The client area composed and reduced at 1.5, as a change of scale does.
void BM_SceneWholeAt1_5(benchmark::State &state)
{
    Setup s;
    for (auto _ : state) {
        s.gadget.setScale({ 3, 2 });
        benchmark::DoNotOptimize(s.gadget.scene().pixels().data());
        s.gadget.setScale(1);
    }
}
BENCHMARK(BM_SceneWholeAt1_5)->Unit(benchmark::kMicrosecond);

// An ordinary second through the gadget: blinks, a new minute.
void BM_GadgetSteadyTick(benchmark::State &state)
{
    Setup s;
    s.gadget.setScale(common::Scale(static_cast<int>(state.range(0)), 2));
    bench::SteadySeconds seconds;
    for (auto _ : state) {
        seconds.step(s.clock);
        s.gadget.Timer1_Timer();
    }
}
// Scale 2/2 (1) and 3/2.
BENCHMARK(BM_GadgetSteadyTick)->Arg(2)->Arg(3);

} // namespace
} // namespace mirutena
