#include "assets/pictures.h"
#include "core/eye_patches.h"
#include "core/form1_design.h"
#include "qt/fonts.h"
#include "qt/painter.h"
#include "qt/pictures.h"
#include "qt/types.h"
#include "window_checks.h"

#include <QPainter>

#include <filesystem>
#include <iterator>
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

// An indexed picture's image is drawn from the picture's own indices, kept
// when the image is copied and drawn as the painter does, and shows the
// picture's colours.
TEST(IndexedImages, AreThePicturesOwnIndicesAndShowTheirColours)
{
    const assets::Form1Pictures pictures;
    const core::ElementId ids[] = { { Image5, 1 }, { Image5, 6 }, { Image1, 4 }, { Image3, 2 } };
    for (const core::ElementId &id : ids) {
        SCOPED_TRACE(core::elementName(id));
        const core::Picture &picture = *pictures.designPicture(id);
        ASSERT_TRUE(picture.indexed());
        const QImage image = qt::imageOf(picture);
        EXPECT_EQ(image.format(), QImage::Format_Indexed8);
        EXPECT_EQ(image.constBits(), picture.indices().data());
        EXPECT_EQ(image.hasAlphaChannel(), picture.masked());

        QImage held = image;
        QImage shot(picture.width(), picture.height(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::transparent);
        QPainter(&shot).drawImage(0, 0, held);
        EXPECT_EQ(held.constBits(), picture.indices().data()) << "copied when drawn";
        int wrong = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (shot.pixel(x, y) != qUnpremultiply(picture.pixel(x, y)) && ++wrong <= 3)
                    ADD_FAILURE() << "at " << x << ", " << y;
            }
        }
    }
}

// Qt's raster engine hands a tall palette image to a pool of threads, whose
// stacks and heaps would cost more memory than the palette saves.
TEST(IndexedImages, PaintTheWholeWindowWithoutStartingThreads)
{
    const auto threads = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
            std::filesystem::directory_iterator {});
    };
    const assets::Form1Pictures pictures;
    core::ElementTable table = tableOf(pictures);
    core::EyePatches patches(table);
    qt::LabelFonts fonts(gadgetFamily());
    common::Painter loop(table, patches);
    qt::ElementPainter painter(loop, fonts);
    const auto before = threads();
    for (int portrait = 1; portrait <= 6; ++portrait) {
        show(table, portrait, 1);
        QImage shot(client.size(), QImage::Format_RGB32);
        QPainter onShot(&shot);
        painter.paint(onShot, client);
    }
    EXPECT_EQ(threads(), before);
}

} // namespace
} // namespace uitest
