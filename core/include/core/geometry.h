#pragma once

namespace mirutena::core {

// Element places are designed in twips; the window draws in pixels.
inline constexpr int twipsPerPixel = 15;

// Nearest whole pixel, halves rounding up (1120 twips, 74.67 px, is row 75).
constexpr int pixelsFromTwips(int twips)
{
    return twips >= 0 ? (twips + twipsPerPixel / 2) / twipsPerPixel
                      : -((-twips + twipsPerPixel / 2) / twipsPerPixel);
}

struct Size
{
    int width = 0;
    int height = 0;
    friend bool operator==(const Size &, const Size &) = default;
};

// A pixel rectangle: x and y its top-left corner, right and bottom exclusive.
struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool contains(int px, int py) const
    {
        return px >= x && px < right() && py >= y && py < bottom();
    }
    // Whether every pixel of the other lies in this one; an empty one does.
    bool contains(const Rect &other) const
    {
        return other.isEmpty()
            || (other.x >= x && other.y >= y && other.right() <= right()
                && other.bottom() <= bottom());
    }
    Size size() const { return { width, height }; }
    Rect intersected(const Rect &other) const;
    friend bool operator==(const Rect &, const Rect &) = default;
};

// A rectangle of the given size centred in the area: each half rounded down
// before the difference, as window systems centre.
Rect centredIn(Size size, const Rect &area);

// The main window's client area.
inline constexpr Rect clientArea { 0, 0, 256, 192 };

} // namespace mirutena::core
