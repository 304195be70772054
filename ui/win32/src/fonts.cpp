#include "win32/fonts.h"

#include "common/face_choice.h"
#include "core/faces.h"
#include "win32/types.h"

#include <algorithm>
#include <array>

namespace mirutena::win32 {

GdiObject<HFONT> createFont(const std::wstring &face, int pixelSize, bool bold, bool italic)
{
    LOGFONTW font {};
    font.lfHeight = -pixelSize; // negative: the em height, not the cell height
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = italic ? TRUE : FALSE;
    // The Japanese character set, as the design asks: for a missing face the
    // font mapper then prefers one with Japanese glyphs.
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfQuality = ANTIALIASED_QUALITY;
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return GdiObject<HFONT>(CreateFontIndirectW(&font));
}

namespace {

int CALLBACK noteFound(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found)
{
    *reinterpret_cast<bool *>(found) = true;
    return 0; // one is enough
}

} // namespace

bool faceInstalled(std::string_view face)
{
    LOGFONTW wanted {};
    wanted.lfCharSet = SHIFTJIS_CHARSET;
    wideText(face).copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    const MemoryDc dc = memoryDc();
    EnumFontFamiliesExW(dc.get(), &wanted, &noteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

std::size_t glyphsInFace(std::string_view face, std::string_view characters)
{
    const std::wstring wide = wideText(characters);
    const MemoryDc dc = memoryDc();
    const GdiObject<HFONT> font = createFont(gdiFace(face), 16, false, false);
    const HGDIOBJ old = SelectObject(dc.get(), font.get());
    std::vector<WORD> glyphs(wide.size());
    const DWORD found = GetGlyphIndicesW(dc.get(), wide.data(), static_cast<int>(wide.size()),
        glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc.get(), old);
    if (found == GDI_ERROR)
        return 0;
    return static_cast<std::size_t>(
        std::count_if(glyphs.begin(), glyphs.end(), [](WORD glyph) { return glyph != 0xFFFF; }));
}

common::LineMetrics lineMetrics(
    const std::wstring &face, const core::LabelStyle &style, std::string_view characters)
{
    const MemoryDc dc = memoryDc();
    const GdiObject<HFONT> font = createFont(face, style.pixelSize, style.bold, style.italic);
    const HGDIOBJ old = SelectObject(dc.get(), font.get());
    TEXTMETRICW metrics {};
    GetTextMetricsW(dc.get(), &metrics);
    common::LineMetrics line { style.pixelSize, static_cast<int>(metrics.tmAscent),
        static_cast<int>(metrics.tmDescent) };
    constexpr MAT2 identity { { 0, 1 }, { 0, 0 }, { 0, 0 }, { 0, 1 } };
    for (const wchar_t character : wideText(characters)) {
        GLYPHMETRICS glyph {};
        if (GetGlyphOutlineW(dc.get(), character, GGO_METRICS, &glyph, 0, nullptr, &identity)
            == GDI_ERROR)
            continue;
        const int above = static_cast<int>(glyph.gmptGlyphOrigin.y);
        line.inkAscent = std::max(line.inkAscent, above);
        line.inkDescent = std::max(line.inkDescent, static_cast<int>(glyph.gmBlackBoxY) - above);
    }
    SelectObject(dc.get(), old);
    return line;
}

std::wstring gdiFace(std::string_view chosen)
{
    return wideText(chosen.empty() ? core::designFamily : chosen);
}

core::Size measureWrapped(
    const std::wstring &face, int pixelSize, std::string_view utf8, int width, common::Scale scale)
{
    const MemoryDc dc = memoryDc();
    const GdiObject<HFONT> font = createFont(face, devicePixelSize(pixelSize, scale), false, false);
    const HGDIOBJ old = SelectObject(dc.get(), font.get());
    const std::wstring text = wideText(utf8);
    // As a static label breaks its text; a word wider than the width widens the rectangle.
    RECT lines { 0, 0, scale.device(width), 0 };
    DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &lines,
        DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc.get(), old);
    return { scale.designCovering(static_cast<int>(lines.right - lines.left)),
        scale.designCovering(static_cast<int>(lines.bottom - lines.top)) };
}

namespace {

// How far the cell is lifted for the baseline to lie where the common rule
// puts it. A label's text drawn from its cell's top would be pushed down by
// the leading of a face mapped in for a missing Japanese one, a date out of
// the window; lifted by all of it, a tall cell's text would leave the label.
int excessLeading(const TEXTMETRICW &metrics, int em)
{
    const int ascent = static_cast<int>(metrics.tmAscent);
    return ascent - common::linePlace({ em, ascent, static_cast<int>(metrics.tmDescent) }).baseline;
}

} // namespace

LabelFonts::LabelFonts(std::wstring face, const common::Scale &scale)
    : face_(std::move(face))
    , scale_(scale)
    , fontsScale_(scale)
    , measureDc_(memoryDc())
{
    fonts_.reserve(2);
}

HFONT LabelFonts::font(const core::LabelStyle &style)
{
    if (fontsScale_ != scale_) {
        fonts_.clear();
        fontsScale_ = scale_;
    }
    for (const auto &[known, font] : fonts_) {
        if (known == &style)
            return font.get();
    }
    fonts_.emplace_back(&style,
        createFont(face_, devicePixelSize(style.pixelSize, scale_), style.bold, style.italic));
    return fonts_.back().second.get();
}

int LabelFonts::raise(const core::LabelStyle &style)
{
    const HGDIOBJ old = SelectObject(measureDc_.get(), font(style));
    TEXTMETRICW metrics {};
    GetTextMetricsW(measureDc_.get(), &metrics);
    SelectObject(measureDc_.get(), old);
    return excessLeading(metrics, devicePixelSize(style.pixelSize, scale_));
}

core::Size LabelFonts::measure(const core::LabelStyle &style, std::string_view utf8)
{
    std::array<wchar_t, 64> buffer;
    const std::wstring_view text = wideText(utf8, buffer);
    const HGDIOBJ old = SelectObject(measureDc_.get(), font(style));
    SIZE size {};
    GetTextExtentPoint32W(measureDc_.get(), text.data(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics {};
    GetTextMetricsW(measureDc_.get(), &metrics);
    SelectObject(measureDc_.get(), old);
    size.cy -= excessLeading(metrics, devicePixelSize(style.pixelSize, scale_));
    return { scale_.designCovering(static_cast<int>(size.cx)),
        scale_.designCovering(static_cast<int>(size.cy)) };
}

} // namespace mirutena::win32
