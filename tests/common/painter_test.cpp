#include "assets/pictures.h"
#include "common/painter.h"
#include "core/form1_design.h"
#include "form1_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace mirutena::common {
namespace {

using enum core::ElementName;

// Notes each draw: the picture or label, and where.
class RecordingCanvas final : public Canvas
{
public:
    explicit RecordingCanvas(bool patches)
        : patches_(patches)
    {
    }

    struct Draw
    {
        const core::Picture *picture; // nullptr for a label
        std::string text;
        int x, y;
        friend bool operator==(const Draw &, const Draw &) = default;
    };

    void drawPicture(const core::Picture &picture, int x, int y) override
    {
        // A real canvas reads every pixel, in one form or the other.
        EXPECT_EQ(picture.indexed() ? picture.indices().size() : picture.pixels().size(),
            static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height()));
        draws.push_back({ &picture, {}, x, y });
    }
    void drawLabel(const core::Element &label) override
    {
        const core::Rect rect = label.pixelRect();
        draws.push_back({ nullptr, label.text, rect.x, rect.y });
    }
    bool blendsAsEyePatches() const override { return patches_; }
    void drawScene(const ReducedScene &, const core::Rect &) override
    {
        ADD_FAILURE() << "a scene drawn by a painter that has none";
    }

    std::vector<Draw> draws;

private:
    bool patches_;
};

// The draws a plain loop makes: every element that shows something and
// meets the area, from the bottom of the stack up, but the store that lies
// under the shown portrait.
std::vector<RecordingCanvas::Draw> bottomToTop(
    const core::ElementTable &table, const core::Rect &area)
{
    std::vector<RecordingCanvas::Draw> draws;
    for (auto element = table.stack().rbegin(); element != table.stack().rend(); ++element) {
        const core::Rect rect = element->pixelRect();
        if (rect.intersected(area).isEmpty() || element->id == core::ElementId { Image5, 1 })
            continue;
        if (element->picture)
            draws.push_back({ element->picture, {}, rect.x, rect.y });
        else if (element->kind == core::ElementKind::Label && !element->text.empty())
            draws.push_back({ nullptr, element->text, rect.x, rect.y });
    }
    return draws;
}

struct PainterTest : ::testing::Test
{
    PainterTest()
    {
        form.form.Form_Load();
        form.clock.set(2024, 7, 18, 9, 5, 30);
        form.form.Timer1_Timer();
    }
    testing::Form1Fixture form { { 0.0, 0.25, 0.45, 0.65, 0.85, 0.1, 0.5 } };
    const core::ElementTable &table = form.form.elements();
    core::EyePatches patches { table };
};

TEST_F(PainterTest, DrawsWhatShowsWithinTheAreaFromTheBottomOfTheStackUp)
{
    Painter painter(table, patches);
    const core::Rect areas[] = { core::clientArea, table.at({ Image2, 3 }).pixelRect(),
        table.at({ Label2, 0 }).pixelRect(), { 0, 0, 1, 1 }, { 300, 300, 5, 5 } };
    for (const core::Rect &area : areas) {
        RecordingCanvas canvas(false);
        painter.paint(canvas, area);
        EXPECT_EQ(canvas.draws, bottomToTop(table, area))
            << "area " << area.x << "," << area.y << " " << area.width << "x" << area.height;
    }
    RecordingCanvas whole(false);
    painter.paint(whole, core::clientArea);
    // The shown portrait, then the slots, the clock over slot 0, then the eyes.
    const auto position = [&](const core::Picture *picture, const std::string &text = {}) {
        const auto &draws = whole.draws;
        return std::find_if(draws.begin(), draws.end(), [&](const auto &draw) {
            return draw.picture == picture && draw.text == text;
        }) - draws.begin();
    };
    const auto portrait = position(table.at({ Image5, 0 }).picture);
    const auto slot0 = position(table.at({ Image2, 0 }).picture);
    const auto clock = position(nullptr, "9:05");
    const auto firstEye = position(table.at({ Image3, 0 }).picture);
    const auto secondEye = position(table.at({ Image4, 0 }).picture);
    EXPECT_LT(portrait, slot0);
    EXPECT_LT(slot0, firstEye);
    EXPECT_LT(firstEye, secondEye);
    EXPECT_EQ(secondEye + 1, static_cast<long>(whole.draws.size())) << "the second eye last";
    EXPECT_LT(clock, static_cast<long>(whole.draws.size()));
}

TEST(PainterPatches, ACanvasThatBlendsAsThePatchesDrawsABlinkAsOneCopy)
{
    const assets::Form1Pictures pictures;
    core::ElementTable table(
        core::form1Elements([&](core::ElementId id) { return pictures.designPicture(id); }),
        testing::fakeMeasure);
    table.setPicture({ Image5, 0 }, table.at({ Image5, 2 }).picture);
    core::EyePatches patches(table);
    Painter painter(table, patches);
    const core::Rect eyes = table.at({ Image3, 0 })
                                .pixelRect()
                                .intersected(core::clientArea); // within the eyes' rectangle

    RecordingCanvas plain(false);
    painter.paint(plain, eyes);
    EXPECT_EQ(plain.draws, bottomToTop(table, eyes)) << "GDI's blend: always drawn apart";

    RecordingCanvas first(true);
    painter.paint(first, core::clientArea);
    EXPECT_EQ(first.draws, bottomToTop(table, core::clientArea))
        << "a whole paint draws apart, composing the patches";
    table.setPicture({ Image3, 0 }, table.at({ Image3, 2 }).picture);
    table.setPicture({ Image4, 0 }, table.at({ Image4, 2 }).picture);
    RecordingCanvas blink(true);
    painter.paint(blink, eyes);
    ASSERT_EQ(blink.draws.size(), 1u);
    EXPECT_FALSE(blink.draws[0].picture->masked());
    EXPECT_NE(blink.draws[0].picture, table.at({ Image5, 0 }).picture);
}

// A small stack, topmost first: an icon over an opaque cover, and under the
// cover an opaque picture wholly within it, an icon partly within it and an
// opaque picture of exactly its size.
struct CoveredStack
{
    static core::Picture blank(int side, bool masked)
    {
        return { side, side, std::vector<std::uint32_t>(static_cast<std::size_t>(side * side)),
            masked };
    }
    static core::Element at(core::ElementId id, int x, int y, const core::Picture &picture)
    {
        core::Element element;
        element.id = id;
        element.left = x * core::twipsPerPixel;
        element.top = y * core::twipsPerPixel;
        element.width = picture.width() * core::twipsPerPixel;
        element.height = picture.height() * core::twipsPerPixel;
        element.picture = &picture;
        return element;
    }

    core::Picture icon = blank(10, true);
    core::Picture cover = blank(10, false);
    core::Picture small = blank(4, false);
    core::Picture partly = blank(10, true);
    core::Picture same = blank(10, false);
    static std::vector<core::Element> stack(std::vector<core::Element> shown)
    {
        // The eyes, which the patches ask for, empty.
        for (const core::ElementName eye : { Image3, Image4 }) {
            for (int frame = 0; frame != 3; ++frame) {
                core::Element empty;
                empty.id = { eye, frame };
                shown.push_back(std::move(empty));
            }
        }
        return shown;
    }

    core::ElementTable table { stack({ at({ Image1, 0 }, 4, 4, icon),
                                   at({ Image5, 0 }, 0, 0, cover), at({ Image2, 0 }, 2, 2, small),
                                   at({ Image2, 1 }, 5, 5, partly),
                                   at({ Image5, 1 }, 0, 0, same) }),
        testing::fakeMeasure };
    core::EyePatches patches { table };
};

TEST(PainterCovering, AnElementWhollyUnderAnOpaquePictureWithinTheAreaIsNotDrawn)
{
    struct Case
    {
        const char *what;
        core::Rect area;
        std::vector<core::Picture CoveredStack::*> drawn; // bottom first
    };
    const Case cases[] = {
        { "the part of the icon outside the cover shows", { 0, 0, 16, 16 },
            { &CoveredStack::partly, &CoveredStack::cover, &CoveredStack::icon } },
        { "within the cover only what is above it", { 0, 0, 10, 10 },
            { &CoveredStack::cover, &CoveredStack::icon } },
        { "beside the cover, an icon does not hide", { 12, 12, 3, 3 },
            { &CoveredStack::partly, &CoveredStack::icon } },
        { "a corner of the cover", { 0, 0, 3, 3 }, { &CoveredStack::cover } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CoveredStack stack;
        Painter painter(stack.table, stack.patches);
        RecordingCanvas canvas(false);
        painter.paint(canvas, c.area);
        std::vector<const core::Picture *> drawn;
        for (const RecordingCanvas::Draw &draw : canvas.draws)
            drawn.push_back(draw.picture);
        std::vector<const core::Picture *> expected;
        for (core::Picture CoveredStack::*picture : c.drawn)
            expected.push_back(&(stack.*picture));
        EXPECT_EQ(drawn, expected);
    }
}

TEST(PainterCovering, PaintingTheWindowDrawsOnlyTheShownPortrait)
{
    for (int shown = 1; shown <= 6; ++shown) {
        SCOPED_TRACE("portrait " + std::to_string(shown));
        const assets::Form1Pictures pictures;
        core::ElementTable table(
            core::form1Elements([&](core::ElementId id) { return pictures.designPicture(id); }),
            testing::fakeMeasure);
        table.setPicture({ Image5, 0 }, table.at({ Image5, shown }).picture);
        for (int slot = 0; slot != 6; ++slot)
            table.setPicture({ Image2, slot }, table.at({ Image1, slot % 5 }).picture);
        core::EyePatches patches(table);
        Painter painter(table, patches);
        for (const bool blendsAsPatches : { false, true }) {
            RecordingCanvas canvas(blendsAsPatches);
            painter.paint(canvas, core::clientArea);
            for (int k = 1; k <= 6; ++k) {
                const core::Picture *portrait = table.at({ Image5, k }).picture;
                EXPECT_EQ(
                    std::ranges::count(canvas.draws, portrait, &RecordingCanvas::Draw::picture),
                    k == shown ? 1 : 0)
                    << "portrait " << k;
            }
        }
    }
}

} // namespace
} // namespace mirutena::common
