// Run with a fontconfig whose only face is DejaVu Sans made with an ascent
// far above its em, as faces with stacked accents have
// (tests/win32/font_setups.py): Qt draws the labels in it, each placed by
// its baseline where the common rule puts it.
#include "window_checks.h"

namespace uitest {
namespace {

using enum mirutena::core::ElementName;

TEST_F(WindowTest, InAFaceWithATallCellBothLabelsDrawInsideTheirPlaces)
{
    mirutena::qt::Form1Window &form = open(2024, 12, 31, 23, 59, 30);
    ASSERT_EQ(form.gadget().face(), "") << "a face of the list is installed";
    holdTimer();
    tick();
    const QImage shot = onScreen(*window);

    // Placed by the cell's top, the clock's glyphs would lie some 40 pixels
    // down and the date's below the window.
    const QRect clockLabel = rectOf(table(), Label1);
    const QRect date = rectOf(table(), Label2);
    EXPECT_LE(clockLabel.height(), 40);
    EXPECT_EQ(date.top(), 160);
    EXPECT_LE(date.bottom(), 191);
    const Difference clockGlyphs = differenceFromImages(shot, table(), clockLabel);
    const Difference dateGlyphs = differenceFromImages(shot, table(), date);
    EXPECT_EQ(differenceFromImages(shot, table(), QRect(0, 0, 256, 192)).count,
        clockGlyphs.count + dateGlyphs.count);
    EXPECT_GT(clockGlyphs.count, 80);
    EXPECT_GT(dateGlyphs.count, 80);
    EXPECT_LE(clockGlyphs.box.top(), 8);
    EXPECT_LE(dateGlyphs.box.top(), 168);
}

} // namespace
} // namespace uitest
