#include "core/placement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace mirutena::core {

inline void PrintTo(const Rect &rect, std::ostream *out)
{
    *out << rect.width << "x" << rect.height << "+" << rect.x << "+" << rect.y;
}

namespace {

struct PlaceCase
{
    const char *what;
    FrameMargins frame;
    Rect available;
    Rect place; // of the client area
};

TEST(StartPlace, CentresAndKeepsTheCaptionsCornerOnTheAvailableArea)
{
    constexpr Size client { 256, 192 };
    constexpr FrameMargins openbox { 1, 22, 1, 5 };
    const PlaceCase cases[] = {
        // Room enough: centred exactly as before, with or without a frame.
        { "1024 x 768, no frame", {}, { 0, 0, 1024, 768 }, { 384, 288, 256, 192 } },
        { "1024 x 768 framed", openbox, { 0, 0, 1024, 768 }, { 384, 288, 256, 192 } },
        { "odd sizes halve down", openbox, { 0, 0, 1023, 767 }, { 383, 287, 256, 192 } },
        { "below a 30 px panel", openbox, { 0, 30, 1024, 738 }, { 384, 303, 256, 192 } },
        { "second screen", openbox, { 1920, 0, 1280, 1024 }, { 2432, 416, 256, 192 } },
        { "just room for the caption", openbox, { 0, 0, 300, 236 }, { 22, 22, 256, 192 } },
        // Too small: the frame's top-left corner comes onto the area.
        { "200 x 150, no frame", {}, { 0, 0, 200, 150 }, { 0, 0, 256, 192 } },
        { "200 x 150 framed", openbox, { 0, 0, 200, 150 }, { 1, 22, 256, 192 } },
        { "caption would leave the top only", openbox, { 0, 0, 1024, 200 }, { 384, 22, 256, 192 } },
        { "narrow but tall", openbox, { 0, 0, 200, 768 }, { 1, 288, 256, 192 } },
        { "small screen beside the first", openbox, { 1024, 100, 200, 150 },
            { 1025, 122, 256, 192 } },
    };
    for (const PlaceCase &c : cases)
        EXPECT_EQ(startPlace(client, c.frame, c.available), c.place) << c.what;
}

} // namespace
} // namespace mirutena::core
