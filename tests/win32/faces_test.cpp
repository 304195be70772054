#include "core/faces.h"
#include "core/texts.h"
#include "win32/faces.h"
#include "win32/wide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mirutena::win32 {
namespace {

struct FaceCase
{
    std::vector<std::wstring> withGlyphs;
    std::wstring chosen;
};

TEST(Faces, TheFirstFaceWithEveryGlyphIsTaken)
{
    const std::wstring design = wideText(core::designFamily);
    const FaceCase cases[] = {
        { { L"IPAPGothic" }, L"IPAPGothic" },
        { { L"IPAPGothic", L"Noto Sans CJK JP" }, L"IPAPGothic" },
        { { L"Noto Sans CJK JP" }, L"Noto Sans CJK JP" },
        { { L"VL PGothic", L"MS PGothic" }, L"MS PGothic" },
        { { design, L"IPAPGothic" }, design },
        // None has the glyphs: the design face, for the system to map.
        { {}, design },
    };
    for (const FaceCase &c : cases) {
        std::vector<std::wstring> asked;
        const std::wstring chosen
            = firstFaceWithGlyphs(core::japaneseFaces, [&](const std::wstring &face) {
                  asked.push_back(face);
                  return std::find(c.withGlyphs.begin(), c.withGlyphs.end(), face)
                      != c.withGlyphs.end();
              });
        EXPECT_EQ(chosen, c.chosen);
        // Asked in the list's order, up to the one taken.
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), design);
        if (!c.withGlyphs.empty())
            EXPECT_EQ(asked.back(), chosen);
        else
            EXPECT_EQ(asked.size(), core::japaneseFaces.size());
    }
}

// The test machine has IPAPGothic (fonts-ipafont-gothic) and none of the
// faces before it; wine maps the missing ones to a face without kanji.
TEST(Faces, GdiTellsWhichFaceHasTheGlyphs)
{
    const std::wstring labels = wideText(core::labelCharacters);
    EXPECT_TRUE(faceHasGlyphs(L"IPAPGothic", labels));
    EXPECT_FALSE(faceHasGlyphs(wideText(core::designFamily), labels));
    EXPECT_FALSE(faceHasGlyphs(L"MS PGothic", labels));
    // Digits alone are in almost every face; one missing kanji is enough.
    EXPECT_TRUE(faceHasGlyphs(L"MS PGothic", L"0123456789:"));
    EXPECT_EQ(japaneseFace(), L"IPAPGothic");
}

} // namespace
} // namespace mirutena::win32
