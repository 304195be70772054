#include "common/face_choice.h"

#include "core/captions.h"
#include "core/form1_design.h"
#include "core/texts.h"

#include <algorithm>
#include <initializer_list>

namespace mirutena::common {

namespace {

// The UTF-8 sequence that starts at the byte.
std::string_view characterAt(std::string_view text, std::size_t at)
{
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u)
        ++end;
    return text.substr(at, end - at);
}

} // namespace

const std::string &shownCharacters()
{
    static const std::string characters = [] {
        std::string distinct;
        for (const std::string_view text : { core::labelCharacters, core::verInfoTitle,
                 core::verInfoCredit, core::verInfoAddress, core::okButton }) {
            for (std::size_t at = 0; at < text.size();) {
                const std::string_view character = characterAt(text, at);
                if (distinct.find(character) == std::string::npos)
                    distinct += character;
                at += character.size();
            }
        }
        return distinct;
    }();
    return characters;
}

LinePlace linePlace(const LineMetrics &line)
{
    const int leading = line.ascent + line.descent - line.em;
    const int highestBaseline = line.em - line.em / 8;
    const int raise
        = std::clamp(leading - line.em / 4, 0, std::max(0, line.ascent - highestBaseline));
    return { line.ascent - raise, line.ascent + line.descent - raise };
}

bool inkInsideLabel(const LineMetrics &line)
{
    const LinePlace place = linePlace(line);
    return line.inkAscent <= place.baseline && line.inkDescent <= place.height - place.baseline;
}

std::size_t glyphsSeen(FrontEnd &frontEnd, std::string_view face, std::string_view characters)
{
    // Each label with the characters it shows.
    const bool seen
        = inkInsideLabel(frontEnd.lineMetrics(face, core::clockLabelStyle(), clockCharacters))
        && inkInsideLabel(
            frontEnd.lineMetrics(face, core::dateLabelStyle(), core::labelCharacters));
    return seen ? frontEnd.glyphsInFace(face, characters) : 0;
}

bool drawsTheClock(FrontEnd &frontEnd, std::string_view face)
{
    // The clock's label alone: the date's line, the dearer to measure for its
    // kanji, was weighed when the face was chosen.
    return inkInsideLabel(frontEnd.lineMetrics(face, core::clockLabelStyle(), clockCharacters))
        && frontEnd.glyphsInFace(face, clockCharacters) >= core::characterCount(clockCharacters);
}

std::string noUsableFaceLine(std::span<const std::string_view> faces)
{
    std::string line = "mirutena: no installed face draws the clock's digits; faces tried:";
    for (const std::string_view face : faces) {
        line += face == faces.front() ? " " : ", ";
        line += face;
    }
    return line + '\n';
}

std::string_view chooseFace(std::span<const std::string_view> faces, std::string_view characters,
    const FaceInstalled &installed, const GlyphsInFace &glyphs)
{
    const std::size_t all = core::characterCount(characters);
    std::string_view best;
    std::size_t bestCount = 0;
    for (const std::string_view face : faces) {
        if (!installed(face))
            continue;
        const std::size_t count = glyphs(face, characters);
        if (count >= all)
            return face;
        if (best.empty() || count > bestCount) {
            best = face;
            bestCount = count;
        }
    }
    return best;
}

} // namespace mirutena::common
