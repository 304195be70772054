/*
 * Finds faces with fontconfig and loads, measures and draws their glyphs with FreeType. A Font
 * resolves its face once, in the constructor, and its methods then load glyph after glyph into the
 * one slot of that face, so a glyph's data holds only until the next load. The free functions open
 * a Font for a single question, while LabelFonts keeps one per label style. Text arrives as UTF-8
 * and is decoded to code points before it reaches a Font.
 */
#include "headless/fonts.h"

#include "common/fontconfig_faces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <stdexcept>
#include <string>

namespace mirutena::headless {

namespace {

FT_Library freeType()
{
    // Started at the first use and shared by every Font; it is closed at the program's exit, so no
    // Font may outlive it.
    static const std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
            throw std::runtime_error("FreeType does not start");
        return std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)>(made, FT_Done_FreeType);
    }();
    return library.get();
}

int pixels(FT_Pos value26dot6)
{
    // FreeType counts in 64ths of a pixel, and adding 32 rounds to the nearest whole one: 100
    // gives 132 >> 6 = 2.
    return static_cast<int>((value26dot6 + 32) >> 6);
}

bool breaksBetween(char32_t before, char32_t after)
{
    return before == U' ' || (before > 0x7F && after > 0x7F);
}

} // namespace

struct Font::FaceRecord
{
    FT_Face face = nullptr;
    bool embolden = false;
    ~FaceRecord()
    {
        // Still null if the constructor threw before a face was opened.
        if (face)
            FT_Done_Face(face);
    }
};

Font::Font(std::string_view face, int pixelSize, bool bold, bool italic)
    : face_(std::make_unique<FaceRecord>())
    , pixelSize_(pixelSize)
{
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> wanted(
        FcPatternCreate(), FcPatternDestroy);
    if (!face.empty())
        FcPatternAddString(
            wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(std::string(face).c_str()));
    FcPatternAddDouble(wanted.get(), FC_PIXEL_SIZE, pixelSize);
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // fontconfig expects both substitutions on a pattern before it is matched: the configured
    // rules first, then defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> found(
        FcFontMatch(nullptr, wanted.get(), &result), FcPatternDestroy);
    // The string belongs to the found pattern, so it must not be used after that pattern is
    // destroyed.
    FcChar8 *file = nullptr;
    if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch)
        throw std::runtime_error("fontconfig finds no face at all");
    int index = 0;
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &index);
    if (FT_New_Face(freeType(), reinterpret_cast<const char *>(file), index, &face_->face) != 0)
        throw std::runtime_error(
            std::string("FreeType cannot open ") + reinterpret_cast<const char *>(file));
    FcBool embolden = FcFalse;
    FcPatternGetBool(found.get(), FC_EMBOLDEN, 0, &embolden);
    face_->embolden = embolden == FcTrue;
    FcMatrix *slant = nullptr;
    if (FcPatternGetMatrix(found.get(), FC_MATRIX, 0, &slant) == FcResultMatch) {
        // fontconfig gives the matrix as doubles and FreeType takes 16.16 fixed point, where
        // 0x10000 is 1: a slant of 0.2 becomes 13107. FreeType then applies it to each outline it
        // loads.
        FT_Matrix matrix { static_cast<FT_Fixed>(slant->xx * 0x10000),
            static_cast<FT_Fixed>(slant->xy * 0x10000), static_cast<FT_Fixed>(slant->yx * 0x10000),
            static_cast<FT_Fixed>(slant->yy * 0x10000) };
        FT_Set_Transform(face_->face, &matrix, nullptr);
    }
    // A width of 0 means the same as the height. The metrics read below are those of this size, so
    // it has to be set first.
    FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize));
    const FT_Size_Metrics &metrics = face_->face->size->metrics;
    ascent_ = pixels(metrics.ascender);
    // The descender is negative below the baseline, hence the minus sign. The face's own line gap
    // is left out.
    lineHeight_ = ascent_ + pixels(-metrics.descender);
}

Font::~Font() = default;

common::LineMetrics Font::line(std::u32string_view text)
{
    common::LineMetrics line { pixelSize_, ascent_, lineHeight_ - ascent_ };
    for (const char32_t character : text) {
        // Outlines are asked for because the slant matrix does not act on embedded bitmaps. A
        // character that fails to load is skipped, here as in advance() and draw().
        if (FT_Load_Char(face_->face, character, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
            continue;
        // Emboldening changes the glyph's metrics, so it comes before they are read.
        if (face_->embolden)
            FT_GlyphSlot_Embolden(face_->face->glyph);
        const FT_Glyph_Metrics &glyph = face_->face->glyph->metrics;
        line.inkAscent = std::max(line.inkAscent, pixels(glyph.horiBearingY));
        // The part of the ink's height that is not above the baseline lies below it: a height of
        // 12 with a bearing of 9 reaches 3 down.
        line.inkDescent = std::max(line.inkDescent, pixels(glyph.height - glyph.horiBearingY));
    }
    return line;
}

common::LinePlace Font::place() const
{
    return common::linePlace({ pixelSize_, ascent_, lineHeight_ - ascent_ });
}

bool Font::hasGlyph(char32_t character) const
{
    // Index 0 is the face's glyph for missing characters.
    return FT_Get_Char_Index(face_->face, character) != 0;
}

int Font::advance(std::u32string_view text)
{
    int width = 0;
    for (const char32_t character : text) {
        if (FT_Load_Char(face_->face, character, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
            continue;
        if (face_->embolden)
            FT_GlyphSlot_Embolden(face_->face->glyph);
        // Each advance is rounded by itself, just as draw() moves its pen, so the measured width
        // matches the drawn text. No kerning is applied.
        width += pixels(face_->face->glyph->advance.x);
    }
    return width;
}

void Font::draw(std::u32string_view text, int x, int baseline, const GlyphPixel &pixel)
{
    if (!pixel)
        return;
    int pen = x;
    for (const char32_t character : text) {
        if (FT_Load_Char(face_->face, character, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
            continue;
        const FT_GlyphSlot glyph = face_->face->glyph;
        if (face_->embolden)
            FT_GlyphSlot_Embolden(glyph);
        if (FT_Render_Glyph(glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap &bitmap = glyph->bitmap;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    // Rows are pitch bytes apart, which can be more than the bitmap's width.
                    const std::uint8_t coverage
                        = bitmap.buffer[static_cast<std::ptrdiff_t>(row) * bitmap.pitch + column];
                    if (coverage)
                        pixel(pen + glyph->bitmap_left + static_cast<int>(column),
                            baseline - glyph->bitmap_top + static_cast<int>(row), coverage);
                }
            }
        }
        // The pen moves on even where the glyph could not be rendered, which keeps the rest of the
        // text in place.
        pen += pixels(glyph->advance.x);
    }
}

std::u32string decodeUtf8(std::string_view utf8)
{
    std::u32string text;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte, 0x1F for two bytes, 0x0F for three and
        // 0x07 for four. For C3 A9 that is 3, then 3 << 6 | 0x29 = 0xE9. The input is expected to
        // be well-formed; only its end is checked, so a cut-off sequence is not read past.
        char32_t character = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t more = 1; more < length && at + more < utf8.size(); ++more)
            character = character << 6 | (static_cast<unsigned char>(utf8[at + more]) & 0x3Fu);
        text += character;
        at += length;
    }
    return text;
}

bool faceInstalled(std::string_view face)
{
    // Opening a Font would not answer this, since fontconfig substitutes another face for a name
    // it does not know.
    return !common::familyNamesOfFacesNamed(face).empty();
}

std::size_t glyphsInFace(std::string_view face, std::string_view characters)
{
    // The size has no bearing on which glyphs the face has. A character that occurs twice is
    // counted twice.
    const Font font(face, 16);
    const std::u32string text = decodeUtf8(characters);
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [&font](char32_t character) { return font.hasGlyph(character); }));
}

common::LineMetrics lineMetrics(
    std::string_view face, const core::LabelStyle &style, std::string_view characters)
{
    Font font(face, style.pixelSize, style.bold, style.italic);
    return font.line(decodeUtf8(characters));
}

core::Size measureWrapped(std::string_view face, int pixelSize, std::string_view utf8, int width)
{
    Font font(face, pixelSize);
    const std::u32string text = decodeUtf8(utf8);
    int widest = 0;
    int lines = 0;
    int line = 0; // the width of the line so far, its trailing blanks left out
    int pending = 0; // the trailing blanks
    std::size_t start = 0;
    while (start < text.size()) {
        // The next unit that no line break divides.
        std::size_t end = start + 1;
        while (end < text.size() && !breaksBetween(text[end - 1], text[end]))
            ++end;
        std::u32string_view unit(text.data() + start, end - start);
        std::size_t blanks = 0;
        while (blanks < unit.size() && unit[unit.size() - 1 - blanks] == U' ')
            ++blanks;
        const int inked = font.advance(unit.substr(0, unit.size() - blanks));
        const int trailing = font.advance(unit.substr(unit.size() - blanks));
        // A unit that does not fit starts a new line, and the blanks before it are dropped. With
        // units of 20, a blank of 5 and a width of 40, 20 + 5 + 20 = 45 gives two lines, the
        // widest 20. The test for line > 0 keeps an overlong word from leaving an empty line
        // before it.
        if (lines == 0 || (line > 0 && line + pending + inked > width)) {
            ++lines;
            line = inked;
        } else {
            line += pending + inked;
        }
        pending = trailing;
        widest = std::max(widest, line);
        start = end;
    }
    // Empty text still takes the height of one line.
    return { widest, std::max(lines, 1) * font.lineHeight() };
}

LabelFonts::LabelFonts(std::string_view face)
    : face_(face)
{
}

Font &LabelFonts::font(const core::LabelStyle &style)
{
    // The key is the style's address, not its contents, so a style must stay in place as long as
    // this cache. If making the Font throws, the entry stays null and the next call tries again.
    std::unique_ptr<Font> &font = fonts_[&style];
    if (!font)
        font = std::make_unique<Font>(face_, style.pixelSize, style.bold, style.italic);
    return *font;
}

core::Size LabelFonts::measure(const core::LabelStyle &style, std::string_view utf8)
{
    Font &made = font(style);
    // The height is that of the line placed by the common rule, the same one place() gives for
    // drawing.
    return { made.advance(decodeUtf8(utf8)), made.place().height };
}

} // namespace mirutena::headless
