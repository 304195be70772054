#include "assets/decode.h"
#include "assets/pictures.h"
#include "assets/stored_files.h"
#include "core/eye_patches.h"
#include "core/form1_design.h"
#include "qt/fonts.h"
#include "qt/painter.h"
#include "qt/pictures.h"
#include "qt/types.h"
#include "window_checks.h"

#include <QPainter>

#include <algorithm>
#include <string>

namespace uitest {
namespace {

using namespace mirutena;
using enum ElementName;

const QRect client(0, 0, 256, 192);

core::ElementTable tableOf(
    const assets::Form1Pictures &pictures, std::vector<core::Element> stack = {})
{
    if (stack.empty())
        stack = core::form1Elements([&](core::ElementId id) { return pictures.designPicture(id); });
    return { std::move(stack), [](const core::LabelStyle &, std::string_view text) {
                return core::Size { 10 * static_cast<int>(text.size()), 30 };
            } };
}

void show(core::ElementTable &table, int portrait, int frame)
{
    table.setPicture({ Image5, 0 }, table.at({ Image5, portrait }).picture);
    table.setPicture({ Image3, 0 }, table.at({ Image3, frame }).picture);
    table.setPicture({ Image4, 0 }, table.at({ Image4, frame }).picture);
}

// The table's portrait and eyes drawn one over the other, as the window drew
// them before the patches.
QImage drawnApart(const core::ElementTable &table)
{
    QImage shot(client.size(), QImage::Format_RGB32);
    shot.fill(Qt::black);
    QPainter painter(&shot);
    for (const ElementName name : { Image5, Image3, Image4 }) {
        const core::Element &element = table.at({ name, 0 });
        painter.drawImage(qt::qtRect(element.pixelRect()).topLeft(), qt::imageOf(*element.picture));
    }
    return shot;
}

QImage paintedBy(qt::ElementPainter &painter, const QRect &area)
{
    QImage shot(client.size(), QImage::Format_RGB32);
    shot.fill(Qt::black);
    QPainter onShot(&shot);
    onShot.setClipRect(area);
    painter.paint(onShot, area);
    return shot;
}

TEST(EyePatches, AreThePortraitAndBothEyesDrawnApartForEveryPortraitAndFrame)
{
    const assets::Form1Pictures pictures;
    core::ElementTable table = tableOf(pictures);
    core::EyePatches patches(table);
    const core::Rect area = patches.area();
    const QRect eyes(area.x, area.y, area.width, area.height);
    EXPECT_EQ(eyes, QRect(169, 75, 63, 32));

    for (int portrait = 1; portrait <= 6; ++portrait) {
        show(table, portrait, 0);
        EXPECT_EQ(patches.covering(area), nullptr) << "before composing";
        EXPECT_EQ(patches.compose().size(), 3u);
        EXPECT_TRUE(patches.compose().empty()) << "composed once";
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(
                "portrait " + std::to_string(portrait) + ", frame " + std::to_string(frame));
            show(table, portrait, frame);
            const core::Picture *patch = patches.covering(area);
            ASSERT_NE(patch, nullptr);
            EXPECT_FALSE(patch->masked());
            const QImage composed = qt::imageOf(*patch).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(composed, drawnApart(table).copy(eyes));
        }
    }
}

TEST(EyePatches, AreLeftAloneWhereAnotherElementShowsOverTheEyes)
{
    const assets::Form1Pictures pictures;
    auto stack
        = core::form1Elements([&](core::ElementId id) { return pictures.designPicture(id); });
    for (core::Element &element : stack) {
        if (element.id == core::ElementId { Label1, 0 }) {
            element.left = 2700; // over the first eye
            element.top = 1140;
        }
    }
    core::ElementTable table = tableOf(pictures, std::move(stack));
    core::EyePatches patches(table);
    show(table, 2, 1);
    patches.compose();
    ASSERT_NE(patches.covering(patches.area()), nullptr) << "an empty label draws nothing";
    table.setText({ Label1, 0 }, "12:34");
    EXPECT_EQ(patches.covering(patches.area()), nullptr);
    // Only a part inside the eyes' rectangle is one patch.
    table.setText({ Label1, 0 }, "");
    const core::Rect wider { 168, 75, 64, 32 };
    EXPECT_EQ(patches.covering(wider), nullptr);
}

TEST(LateDecoding, APortraitDecodedAtItsFirstShowingDrawsAsOneDecodedAtStart)
{
    const assets::Form1Pictures late;
    const assets::Form1Pictures early;
    for (int k = 1; k <= 6; ++k)
        early.designPicture({ Image5, k })->pixels();

    qt::LabelFonts fonts(gadgetFamily());
    core::ElementTable lateTable = tableOf(late);
    core::ElementTable earlyTable = tableOf(early);
    core::EyePatches latePatches(lateTable);
    core::EyePatches earlyPatches(earlyTable);
    qt::ElementPainter latePainter(lateTable, latePatches, fonts);
    qt::ElementPainter earlyPainter(earlyTable, earlyPatches, fonts);
    for (int portrait = 1; portrait <= 6; ++portrait) {
        SCOPED_TRACE("portrait " + std::to_string(portrait));
        ASSERT_FALSE(late.designPicture({ Image5, portrait })->decoded());
        show(lateTable, portrait, 1);
        show(earlyTable, portrait, 1);
        const QImage lateShot = paintedBy(latePainter, client);
        EXPECT_TRUE(late.designPicture({ Image5, portrait })->decoded());
        EXPECT_EQ(lateShot, paintedBy(earlyPainter, client));
        // Its eyes, from a patch now, too.
        show(lateTable, portrait, 2);
        show(earlyTable, portrait, 2);
        const QRect eyes(169, 75, 63, 32);
        EXPECT_EQ(paintedBy(latePainter, eyes), paintedBy(earlyPainter, eyes));
        EXPECT_EQ(paintedBy(latePainter, eyes).copy(eyes), drawnApart(earlyTable).copy(eyes));
    }
}

} // namespace
} // namespace uitest
