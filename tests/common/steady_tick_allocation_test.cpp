// Its own executable: counting_new.h replaces the global operator new.
#include "common/gadget.h"
#include "core/texts.h"
#include "counting_new.h"
#include "fake_clock.h"
#include "replay_random.h"

#include <gtest/gtest.h>

namespace mirutena::common {
namespace {

using namespace std::chrono_literals;

// Counts what it is asked, keeping nothing that would allocate.
class CountingFrontEnd final : public FrontEnd
{
public:
    core::Size measureText(const core::LabelStyle &style, std::string_view utf8) override
    {
        return { 10 * static_cast<int>(core::characterCount(utf8)), style.pixelSize };
    }
    void repaintAreas(std::span<const core::Rect> areas) override
    {
        repainted += static_cast<int>(areas.size());
    }
    void forgetPicture(const core::Picture &) override { ++forgotten; }
    void armTimer(std::chrono::milliseconds) override { ++armed; }
    Command popupMenu(MenuPlace) override { return Command::None; }
    void showVersionDialog(VerInfoLayout) override { }
    void tellNamesChanged(core::ToldNames::Changes changed) override
    {
        told += static_cast<int>(changed.count());
    }
    bool faceInstalled(std::string_view) override { return true; }
    std::size_t glyphsInFace(std::string_view, std::string_view characters) override
    {
        return core::characterCount(characters);
    }
    LineMetrics lineMetrics(
        std::string_view, const core::LabelStyle &style, std::string_view) override
    {
        return { style.pixelSize, style.pixelSize, 0, style.pixelSize, 0 };
    }
    core::Size measureDialogText(std::string_view, int pixelSize, std::string_view, int) override
    {
        return { 0, pixelSize };
    }

    int repainted = 0;
    int forgotten = 0;
    int armed = 0;
    int told = 0;
};

TEST(GadgetSteadyTick, AllocatesNoHeapMemoryAtAWholeOrAFractionalScale)
{
    for (const Scale scale : { Scale(1), Scale(3, 2) }) {
        CountingFrontEnd frontEnd;
        testing::FakeClock clock;
        // Every redraw picks portrait 4 again: a portrait newly picked is
        // decoded, and its eye patches composed, at its first showing.
        testing::ReplayRandom random({ 0.1, 0.5, 0.9, 0.3, 0.7, 0.2, 0.5 });
        clock.set(2024, 12, 31, 23, 0, 0);
        Gadget gadget(frontEnd, clock, random);
        gadget.setScale(scale);
        gadget.start();
        gadget.Timer1_Timer();

        // An hour and a bit: blinks, new minutes, six redraws, a new day and year.
        const long before = testing::allocations.load();
        for (int tick = 0; tick < 3700; ++tick) {
            clock.step(1s);
            gadget.Timer1_Timer();
        }
        EXPECT_EQ(testing::allocations.load() - before, 0) << scale.numerator();
        EXPECT_EQ(frontEnd.armed, 3702);
        EXPECT_GT(frontEnd.repainted, 2400) << "the eyes' changed part, two of every three ticks";
        EXPECT_EQ(frontEnd.forgotten, 0) << "the shown portrait is kept";
        EXPECT_GT(frontEnd.told, 61) << "the clock's name each minute at least";
    }
}

} // namespace
} // namespace mirutena::common
