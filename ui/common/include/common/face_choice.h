#pragma once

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

// The one line said where the face drawn lacks clockCharacters: which faces
// were tried, so that the user knows what to install.
std::string noUsableFaceLine(std::span<const std::string_view> faces);

// The first installed face of the list that has every character; where none
// has them all, the installed one that has the most (the earlier on a tie);
// empty where none is installed.
std::string_view chooseFace(std::span<const std::string_view> faces, std::string_view characters,
    const FaceInstalled &installed, const GlyphsInFace &glyphs);

} // namespace mirutena::common
