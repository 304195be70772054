#include "win32/faces.h"

#include "core/faces.h"
#include "core/texts.h"
#include "win32/gdi.h"
#include "win32/label_fonts.h"
#include "win32/wide.h"

#include <algorithm>
#include <vector>

namespace mirutena::win32 {

std::wstring firstFaceWithGlyphs(
    std::span<const std::string_view> faces, const FaceHasGlyphs &hasGlyphs)
{
    for (std::string_view face : faces) {
        std::wstring wide = wideText(face);
        if (hasGlyphs(wide))
            return wide;
    }
    return faces.empty() ? std::wstring() : wideText(faces.front());
}

bool faceHasGlyphs(const std::wstring &face, std::wstring_view characters)
{
    const MemoryDc dc = memoryDc();
    const GdiObject<HFONT> font = createFont(face, 16, false, false);
    const HGDIOBJ old = SelectObject(dc.get(), font.get());
    std::vector<WORD> glyphs(characters.size());
    const DWORD found = GetGlyphIndicesW(dc.get(), characters.data(),
        static_cast<int>(characters.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc.get(), old);
    return found == characters.size()
        && std::none_of(glyphs.begin(), glyphs.end(), [](WORD glyph) { return glyph == 0xFFFF; });
}

const std::wstring &japaneseFace()
{
    static const std::wstring face = [] {
        const std::wstring characters = wideText(core::labelCharacters);
        return firstFaceWithGlyphs(core::japaneseFaces,
            [&](const std::wstring &candidate) { return faceHasGlyphs(candidate, characters); });
    }();
    return face;
}

} // namespace mirutena::win32
