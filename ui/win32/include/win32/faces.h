#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace mirutena::win32 {

// Whether the face, by its own glyphs, draws every character asked for.
using FaceHasGlyphs = std::function<bool(const std::wstring &face)>;

// The first of the faces that has the glyphs, or the first face when none
// has, leaving the choice to the system's font mapper. Asking GDI for a
// missing face by name gives some other face, which need not have digits.
std::wstring firstFaceWithGlyphs(
    std::span<const std::string_view> faces, const FaceHasGlyphs &hasGlyphs);

// GDI's answer: the face as GDI resolves it has a glyph of its own (no
// linked or substituted face) for each of the characters.
bool faceHasGlyphs(const std::wstring &face, std::wstring_view characters);

// The face of the gadget's Japanese texts on this system: the first of the
// design's faces that has every character the labels show. Chosen once.
const std::wstring &japaneseFace();

} // namespace mirutena::win32
