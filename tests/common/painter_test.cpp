#include "assets/pictures.h"
#include "common/painter.h"
#include "core/form1_design.h"
#include "form1_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        draws.push_back({ &picture, {}, x, y });
    }
    void drawLabel(const core::Element &label) override
    {
        const core::Rect rect = label.pixelRect();
        draws.push_back({ nullptr, label.text, rect.x, rect.y });
    }
    bool blendsAsEyePatches() const override { return patches_; }

    std::vector<Draw> draws;

private:
    bool patches_;
};

// The draws a plain loop makes: every element that shows something and
// meets the area, from the bottom of the stack up.
std::vector<RecordingCanvas::Draw> bottomToTop(
    const core::ElementTable &table, const core::Rect &area)
{
    std::vector<RecordingCanvas::Draw> draws;
    for (auto element = table.stack().rbegin(); element != table.stack().rend(); ++element) {
        const core::Rect rect = element->pixelRect();
        if (rect.intersected(area).isEmpty())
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
};

TEST_F(PainterTest, DrawsWhatMeetsTheAreaFromTheBottomOfTheStackUp)
{
    Painter painter(table);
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
    Painter painter(table);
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

} // namespace
} // namespace mirutena::common
