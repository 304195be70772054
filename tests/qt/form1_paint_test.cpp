#include "window_checks.h"

#include "core/geometry.h"

#include <QImage>

namespace uitest {
namespace {

using enum ElementName;

const QRect client(0, 0, 256, 192);

class Form1Paint : public WindowTest
{
};

TEST_F(Form1Paint, BeforeTheFirstTickShowsPortraitSymbolsAndStartEyesOnly)
{
    open(2024, 7, 18, 9, 5, 30);
    holdTimer();
    const QImage shot = onScreen(*window);
    ASSERT_EQ(shot.size(), QSize(256, 192));

    // The portrait fills the client area; symbols and eyes lie over it and
    // the map shows through their transparent pixels. No text anywhere.
    const Difference difference = differenceFromImages(shot, table(), client);
    EXPECT_EQ(difference.count, 0)
        << "first at " << difference.box.x() << "," << difference.box.y();

    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(rectOf(table(), Image2, slot).size(), QSize(32, 32)) << "slot " << slot;
    for (const ElementName eye : { Image3, Image4 }) {
        const auto *start = table().at({ eye, 0 }).picture;
        EXPECT_NE(start, table().at({ eye, 1 }).picture);
        EXPECT_NE(start, table().at({ eye, 2 }).picture);
    }
    EXPECT_EQ(rectOf(table(), Image4, 0).topLeft(), QPoint(200, 75));
}

TEST_F(Form1Paint, EyesOpenOnTwoTicksAndCloseOnTheThird)
{
    open(2024, 7, 18, 9, 5, 30);
    holdTimer();
    const QRect eyes = rectOf(table(), Image3, 0) | rectOf(table(), Image4, 0);
    const QImage start = onScreen(*window).copy(eyes);

    for (const int frame : { 1, 1, 2, 1 }) {
        clock.step(std::chrono::seconds { 1 });
        tick();
        ASSERT_EQ(table().at({ Image3, 0 }).picture, table().at({ Image3, frame }).picture);
        ASSERT_EQ(table().at({ Image4, 0 }).picture, table().at({ Image4, frame }).picture);
        const QImage shot = onScreen(*window);
        EXPECT_EQ(differenceFromImages(shot, table(), eyes).count, 0) << "frame " << frame;
        EXPECT_NE(shot.copy(eyes), start) << "the start pictures are gone";
    }
}

TEST_F(Form1Paint, ClockIsWhiteFromTheTopLeftCornerAndDateMagentaUpToX249)
{
    open(2024, 7, 18, 9, 5, 30);
    holdTimer();
    tick();
    const QImage shot = onScreen(*window);

    const QRect clockLabel = rectOf(table(), Label1);
    const QRect date = rectOf(table(), Label2);
    EXPECT_EQ(clockLabel.topLeft(), QPoint(0, 0));
    EXPECT_EQ(date.right() + 1, 249);
    EXPECT_EQ(date.top(), 160);

    // Glyphs only, inside their labels: around them the elements beneath show.
    const Difference clockGlyphs = differenceFromImages(shot, table(), clockLabel);
    const Difference dateGlyphs = differenceFromImages(shot, table(), date);
    EXPECT_EQ(
        differenceFromImages(shot, table(), client).count, clockGlyphs.count + dateGlyphs.count);
    ASSERT_GT(clockGlyphs.count, 0);
    ASSERT_GT(dateGlyphs.count, 0);
    EXPECT_LE(clockGlyphs.box.left(), 2);
    EXPECT_LE(clockGlyphs.box.top(), 8);
    EXPECT_GE(dateGlyphs.box.right(), 249 - 14);
    EXPECT_TRUE(hasColour(shot, clockGlyphs.box, qRgb(255, 255, 255)));
    EXPECT_TRUE(hasColour(shot, dateGlyphs.box, qRgb(255, 0, 255)));
}

// Where a tick's region of change stands apart from a whole repaint.
QRect differingFromAWholeRepaint(QWidget &window)
{
    const QImage shot = onScreen(window);
    const QImage whole = freshlyPainted(window);
    if (shot.size() != whole.size())
        return QRect(QPoint(0, 0), shot.size().expandedTo(whole.size()));
    QRect differing;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) != whole.pixel(x, y))
                differing |= QRect(x, y, 1, 1);
        }
    }
    return differing;
}

TEST_F(Form1Paint, TextsRepaintedOverThePortraitLookAsAWholeRepaint)
{
    open(2024, 7, 18, 9, 5, 30);
    holdTimer();
    tick();
    const auto *portrait = table().at({ Image5, 0 }).picture;
    // The same time the next day: only the date's area is painted again,
    // the portrait under it from the middle of its rows and columns.
    clock.step(std::chrono::hours { 24 });
    tick();
    ASSERT_EQ(table().at({ Label1, 0 }).text, "9:05");
    ASSERT_EQ(table().at({ Label2, 0 }).text, "7月19日（金）");
    QRect differing = differingFromAWholeRepaint(*window);
    EXPECT_TRUE(differing.isEmpty())
        << "the date: differs within " << differing.x() << "," << differing.y() << " "
        << differing.width() << "x" << differing.height();
    // 9:06:00, as the eyes change: the region is the clock's and the eyes'
    // areas, far apart.
    clock.step(std::chrono::seconds { 30 });
    tick();
    ASSERT_EQ(table().at({ Label1, 0 }).text, "9:06");
    ASSERT_EQ(table().at({ Image5, 0 }).picture, portrait) << "no redraw";
    differing = differingFromAWholeRepaint(*window);
    EXPECT_TRUE(differing.isEmpty())
        << "the clock and the eyes: differs within " << differing.x() << "," << differing.y() << " "
        << differing.width() << "x" << differing.height();
}

TEST_F(Form1Paint, DateGlyphsLieOverTheSymbolOfSlotTwo)
{
    // 12月31日（火）, the widest date, reaches over the slot at 80, 152.
    open(2024, 12, 31, 9, 5, 30);
    holdTimer();
    tick();
    const QImage shot = onScreen(*window);
    const QRect overlap = rectOf(table(), Label2) & rectOf(table(), Image2, 2);
    ASSERT_FALSE(overlap.isEmpty());
    EXPECT_TRUE(hasColour(shot, overlap, qRgb(255, 0, 255)));
}

} // namespace
} // namespace uitest
