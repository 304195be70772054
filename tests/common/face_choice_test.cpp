#include "common/face_choice.h"
#include "core/captions.h"
#include "core/faces.h"
#include "core/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace mirutena::common {
namespace {

struct FaceCase
{
    const char *what;
    std::map<std::string, std::size_t> installed; // face: how many of the three characters
    std::string chosen;
};

TEST(FaceChoice, TheFirstInstalledFaceWithEveryGlyphElseTheOneWithTheMost)
{
    const std::string design(core::designFamily);
    const FaceCase cases[] = {
        { "none installed: the front end's default", {}, "" },
        { "the only one installed, complete", { { "IPAPGothic", 3 } }, "IPAPGothic" },
        { "the first of two complete ones", { { "IPAPGothic", 3 }, { "Noto Sans CJK JP", 3 } },
            "IPAPGothic" },
        { "the design face first", { { design, 3 }, { "IPAPGothic", 3 } }, design },
        { "an earlier face lacking a glyph is passed over",
            { { "MS PGothic", 2 }, { "IPAPGothic", 3 } }, "IPAPGothic" },
        { "none complete: the one with the most",
            { { "MS PGothic", 1 }, { "VL PGothic", 2 }, { "Noto Sans CJK JP", 1 } }, "VL PGothic" },
        { "none complete, a tie: the earlier", { { "IPAPGothic", 2 }, { "VL PGothic", 2 } },
            "IPAPGothic" },
        { "installed without any of the glyphs", { { "Noto Sans CJK JP", 0 } },
            "Noto Sans CJK JP" },
        { "a face not in the list is never taken", { { "DejaVu Sans", 3 } }, "" },
    };
    for (const FaceCase &c : cases) {
        std::vector<std::string> counted;
        const std::string_view chosen = chooseFace(
            core::japaneseFaces, "月日火",
            [&](std::string_view face) { return c.installed.contains(std::string(face)); },
            [&](std::string_view face, std::string_view characters) {
                EXPECT_EQ(characters, "月日火");
                counted.emplace_back(face);
                return c.installed.at(std::string(face));
            });
        EXPECT_EQ(chosen, c.chosen) << c.what;
        // Only installed faces are asked for their glyphs.
        for (const std::string &face : counted)
            EXPECT_TRUE(c.installed.contains(face)) << c.what << ": " << face;
    }
}

struct LineCase
{
    const char *what;
    LineMetrics line; // em, ascent, descent, ink above and below the baseline
    LinePlace place;
    bool inside;
};

TEST(FaceChoice, ALineIsPlacedByItsBaselineAndCountsWhereItsInkStaysInItsLabel)
{
    const LineCase cases[] = {
        { "IPAPGothic at 27 px: as its cell puts it", { 27, 24, 5, 23, 4 }, { 24, 29 }, true },
        { "leading of a quarter em: nothing lifted", { 24, 24, 6, 20, 2 }, { 24, 30 }, true },
        // The cell's top would lie 97 px above the label's, the baseline 20 px.
        { "DejaVu's maths face at 32 px: lifted only to 7/8 em", { 32, 77, 60, 24, 1 }, { 28, 88 },
            true },
        { "an accent face at 27 px: the leading beyond a quarter em lifted", { 27, 70, 6, 20, 1 },
            { 27, 33 }, true },
        { "a low ascent is not lowered further", { 24, 20, 20, 18, 2 }, { 20, 40 }, true },
        { "ink above the ascent", { 24, 12, 12, 18, 2 }, { 12, 24 }, false },
        { "ink below the descent", { 24, 22, 2, 18, 4 }, { 22, 24 }, false },
    };
    for (const LineCase &c : cases) {
        EXPECT_EQ(linePlace(c.line), c.place) << c.what;
        EXPECT_EQ(inkInsideLabel(c.line), c.inside) << c.what;
    }
}

// The text cut into its characters.
std::vector<std::string> charactersOf(std::string_view utf8)
{
    std::vector<std::string> characters;
    for (const char byte : utf8) {
        if ((static_cast<unsigned char>(byte) & 0xC0u) == 0x80u)
            characters.back() += byte;
        else
            characters.emplace_back(1, byte);
    }
    return characters;
}

TEST(FaceChoice, TheShownCharactersAreTheLabelsAndTheDialogsEachOnce)
{
    const std::string &shown = shownCharacters();
    const std::vector<std::string> distinct = charactersOf(shown);
    std::size_t all = 0;
    for (const std::string_view text : { core::labelCharacters, core::verInfoTitle,
             core::verInfoCredit, core::verInfoAddress, core::okButton }) {
        for (const std::string &character : charactersOf(text)) {
            ++all;
            EXPECT_EQ(std::count(distinct.begin(), distinct.end(), character), 1) << character;
        }
    }
    // "0" of the labels and "2" and "1" of the title, "i" and "e" of the address.
    EXPECT_LT(distinct.size(), all);
}

} // namespace
} // namespace mirutena::common
