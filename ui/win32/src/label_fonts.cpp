#include "win32/label_fonts.h"

#include "win32/wide.h"

#include <array>

namespace mirutena::win32 {

GdiObject<HFONT> createFont(const std::wstring &face, int pixelSize, bool bold, bool italic)
{
    LOGFONTW font {};
    font.lfHeight = -pixelSize; // negative: the em height, not the cell height
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = italic ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = ANTIALIASED_QUALITY;
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return GdiObject<HFONT>(CreateFontIndirectW(&font));
}

LabelFonts::LabelFonts(std::wstring face, int scale)
    : face_(std::move(face))
    , scale_(scale)
    , measureDc_(memoryDc())
{
    fonts_.reserve(2);
}

void LabelFonts::rescale(int scale)
{
    scale_ = scale;
    fonts_.clear();
}

HFONT LabelFonts::font(const core::LabelStyle &style)
{
    for (const auto &[known, font] : fonts_) {
        if (known == &style)
            return font.get();
    }
    fonts_.emplace_back(
        &style, createFont(face_, style.pixelSize * scale_, style.bold, style.italic));
    return fonts_.back().second.get();
}

core::Size LabelFonts::measure(const core::LabelStyle &style, std::string_view utf8)
{
    std::array<wchar_t, 64> buffer;
    const std::wstring_view text = wideText(utf8, buffer);
    const HGDIOBJ old = SelectObject(measureDc_.get(), font(style));
    SIZE size {};
    GetTextExtentPoint32W(measureDc_.get(), text.data(), static_cast<int>(text.size()), &size);
    SelectObject(measureDc_.get(), old);
    const auto designPixels
        = [this](LONG device) { return static_cast<int>((device + scale_ - 1) / scale_); };
    return { designPixels(size.cx), designPixels(size.cy) };
}

} // namespace mirutena::win32
