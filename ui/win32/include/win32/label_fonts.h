#pragma once

#include "core/elements.h"
#include "win32/gdi.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirutena::win32 {

// A GDI font of the face whose em is pixelSize device pixels tall.
GdiObject<HFONT> createFont(const std::wstring &face, int pixelSize, bool bold, bool italic);

// The fonts of a window's label styles at the window's scale, each made on
// first use, and the measure that the element table auto-sizes its labels
// with, in design pixels.
class LabelFonts
{
public:
    LabelFonts(std::wstring face, int scale);

    int scale() const { return scale_; }
    // Drops the fonts of the old scale; they are made anew as needed.
    void rescale(int scale);

    HFONT font(const core::LabelStyle &style);
    // One line of text at the window's scale, rounded up to whole design
    // pixels so that the label's rectangle holds every device pixel of it.
    core::Size measure(const core::LabelStyle &style, std::string_view utf8);

private:
    std::wstring face_;
    int scale_;
    MemoryDc measureDc_;
    std::vector<std::pair<const core::LabelStyle *, GdiObject<HFONT>>> fonts_;
};

} // namespace mirutena::win32
