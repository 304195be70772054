#pragma once

#include "common/face_choice.h"
#include "core/elements.h"
#include "core/geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace mirutena::headless {

// One glyph pixel to draw: its place and how much of it the glyph covers.
using GlyphPixel = std::function<void(int x, int y, std::uint8_t coverage)>;

// The face fontconfig gives for a name (an empty name: its default face)
// in a style, opened with FreeType at a pixel size, emboldened or slanted
// where fontconfig says the face has no such style of its own.
class Font
{
public:
    Font(std::string_view face, int pixelSize, bool bold = false, bool italic = false);
    ~Font();
    Font(const Font &) = delete;
    Font &operator=(const Font &) = delete;

    // The distance from one line's top to the next's.
    int lineHeight() const { return lineHeight_; }
    // The face's line at its pixel size, with how far the ink of the text
    // reaches above and below the baseline.
    common::LineMetrics line(std::u32string_view text);
    // Where a label's line lies in this font, by the common rule.
    common::LinePlace place() const;
    bool hasGlyph(char32_t character) const;
    int advance(std::u32string_view text);
    // Each pixel of the text's glyphs, antialiased, its pen starting at x on
    // the baseline.
    void draw(std::u32string_view text, int x, int baseline, const GlyphPixel &pixel);

private:
    struct FaceRecord;
    std::unique_ptr<FaceRecord> face_;
    int pixelSize_ = 0;
    int ascent_ = 0;
    int lineHeight_ = 0;
};

std::u32string decodeUtf8(std::string_view utf8);

// What the face choice asks of a toolkit (common::FrontEnd), answered by
// fontconfig and FreeType.
bool faceInstalled(std::string_view face);
std::size_t glyphsInFace(std::string_view face, std::string_view characters);
common::LineMetrics lineMetrics(
    std::string_view face, const core::LabelStyle &style, std::string_view characters);

// The text in the face at the size broken into lines at the width, as a
// word-wrapping label breaks it: after blanks and between two characters
// beyond ASCII; a word wider than the width stays whole and widens the
// text. Its widest line and the height of its lines.
core::Size measureWrapped(std::string_view face, int pixelSize, std::string_view utf8, int width);

// The fonts of a window's label styles, each made once, and the measure
// that the element table auto-sizes its labels with.
class LabelFonts
{
public:
    explicit LabelFonts(std::string_view face);

    Font &font(const core::LabelStyle &style);
    // One line of text: its advance and the font's line height.
    core::Size measure(const core::LabelStyle &style, std::string_view utf8);

private:
    std::string face_;
    std::map<const core::LabelStyle *, std::unique_ptr<Font>> fonts_;
};

} // namespace mirutena::headless
