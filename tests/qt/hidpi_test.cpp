#include "window_checks.h"

// Runs with QT_SCALE_FACTOR=2: the gadget is drawn twice as large, each
// picture pixel as a 2 x 2 block and the text at twice the size.
namespace uitest {
namespace {

using enum ElementName;

class HighDpi : public WindowTest
{
};

TEST_F(HighDpi, PicturesArePixelDoubledAndTextDrawnAtTheScaledSize)
{
    open(2024, 7, 18, 10, 5, 30);
    holdTimer();
    ASSERT_EQ(window->devicePixelRatio(), 2.0);
    tick();
    const QImage shot = freshlyPainted(*window);
    ASSERT_EQ(shot.size(), QSize(512, 384));

    const QRect clockLabel = rectOf(table(), Label1);
    const QRect date = rectOf(table(), Label2);
    const Difference all = differenceFromImages(shot, table(), { 0, 0, 256, 192 }, 2);
    const Difference clockGlyphs = differenceFromImages(shot, table(), clockLabel, 2);
    const Difference dateGlyphs = differenceFromImages(shot, table(), date, 2);
    // Outside the labels every device pixel is its picture pixel, unblurred.
    EXPECT_EQ(all.count, clockGlyphs.count + dateGlyphs.count);

    // The clock spans its label as at scale 1: the text is not drawn small.
    ASSERT_GT(clockGlyphs.count, 0);
    EXPECT_LE(clockGlyphs.box.left(), 2);
    EXPECT_GE(clockGlyphs.box.right(), clockLabel.right() - 4);
    EXPECT_TRUE(hasColour(shot, clockLabel, qRgb(255, 255, 255), 2));
}

} // namespace
} // namespace uitest
