#pragma once

#include "common/front_end.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace mirutena::common {

// Every character the gadget shows, each once: what its labels can hold and
// the version dialog's texts.
const std::string &shownCharacters();

using FaceInstalled = std::function<bool(std::string_view face)>;
using GlyphsInFace = std::function<std::size_t(std::string_view face, std::string_view characters)>;

// The characters without which the clock cannot be read.
inline constexpr std::string_view clockCharacters = "0123456789:";

// Where a label's line lies: its baseline below the label's top, and the
// label's height, in the pixels of its metrics.
struct LinePlace
{
    int baseline = 0;
    int height = 0;
    friend bool operator==(const LinePlace &, const LinePlace &) = default;
};

// The line placed by its baseline: where the face's cell puts it, lifted by
// the leading above the em beyond a quarter of it (room for stacked accents
// that a face mapped in for a missing Japanese one may have, and which no
// Japanese glyph uses), but never so far that the baseline comes nearer the
// top than a Japanese face puts it, 7/8 of the em.
LinePlace linePlace(const LineMetrics &line);

// Whether the characters' ink, on the line placed so, lies inside the label.
bool inkInsideLabel(const LineMetrics &line);

// How many of the characters the face draws where they are seen: none
// where a label's ink in that face would lie outside the label.
std::size_t glyphsSeen(FrontEnd &frontEnd, std::string_view face, std::string_view characters);

// The one line said where the face drawn lacks clockCharacters: which faces
// were tried, so that the user knows what to install.
std::string noUsableFaceLine(std::span<const std::string_view> faces);

// Whether the face draws the clock: every one of clockCharacters seen in
// the clock's label.
bool drawsTheClock(FrontEnd &frontEnd, std::string_view face);

// The first installed face of the list that has every character; where none
// has them all, the installed one that has the most (the earlier on a tie);
// empty where none is installed.
std::string_view chooseFace(std::span<const std::string_view> faces, std::string_view characters,
    const FaceInstalled &installed, const GlyphsInFace &glyphs);

} // namespace mirutena::common
