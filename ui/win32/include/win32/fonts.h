#pragma once

#include "common/front_end.h"
#include "common/scale.h"
#include "core/elements.h"
#include "win32/gdi.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirutena::win32 {

// A GDI font of the face whose em is pixelSize device pixels tall, in the
// Japanese character set.
GdiObject<HFONT> createFont(const std::wstring &face, int pixelSize, bool bold, bool italic);

// What the face choice asks of a toolkit (common::FrontEnd), answered by
// GDI: whether a face of that name is installed in the Japanese character
// set, and for how many of the characters the face as GDI resolves it (an
// empty one as gdiFace does) has a glyph of its own (no linked or
// substituted face).
bool faceInstalled(std::string_view face);
std::size_t glyphsInFace(std::string_view face, std::string_view characters);

// The line of the face as GDI resolves it in the label's style at its
// design size, with the ink of the characters.
common::LineMetrics lineMetrics(
    const std::wstring &face, const core::LabelStyle &style, std::string_view characters);

// The face GDI is asked for: the chosen one, or, where none was, the
// design's, for the system's font mapper to map.
std::wstring gdiFace(std::string_view chosen);

// The em of a font of that design pixel size drawn at the scale, in device pixels.
inline int devicePixelSize(int pixelSize, common::Scale scale)
{
    return scale.device(pixelSize);
}

// The text in the face at the size broken into lines at the width, as a
// static label breaks it, drawn at the scale: its widest line and the height
// of its lines, in design pixels rounded up.
core::Size measureWrapped(
    const std::wstring &face, int pixelSize, std::string_view utf8, int width, common::Scale scale);

// The fonts of a window's label styles at the window's scale, each made on
// first use, and the measure that the element table auto-sizes its labels
// with, in design pixels.
class LabelFonts
{
public:
    // The scale is the window's, read at each use: fonts made at another
    // are dropped.
    LabelFonts(std::wstring face, const common::Scale &scale);
    LabelFonts(std::wstring face, common::Scale &&scale) = delete; // held by reference

    HFONT font(const core::LabelStyle &style);
    // How far above the label's top its text's cell is drawn, in device
    // pixels, for its baseline to lie where common::linePlace puts it: none
    // in a Japanese face.
    int raise(const core::LabelStyle &style);
    // One line of text at the window's scale, its cell less that raise,
    // rounded up to whole design pixels so that the label's rectangle holds
    // every device pixel of it.
    core::Size measure(const core::LabelStyle &style, std::string_view utf8);

private:
    std::wstring face_;
    const common::Scale &scale_;
    common::Scale fontsScale_;
    MemoryDc measureDc_;
    std::vector<std::pair<const core::LabelStyle *, GdiObject<HFONT>>> fonts_;
};

} // namespace mirutena::win32
