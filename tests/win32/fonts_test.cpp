#include "core/faces.h"
#include "core/texts.h"
#include "win32/fonts.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

namespace mirutena::win32 {
namespace {

// The test machine has IPAPGothic (fonts-ipafont-gothic) and none of the
// faces before it; wine maps the missing ones to a face without kanji.
TEST(Fonts, GdiTellsWhichFaceIsInstalledAndHowManyGlyphsItHas)
{
    const std::string_view labels = core::labelCharacters;
    const std::size_t all = core::characterCount(labels);
    EXPECT_TRUE(faceInstalled("IPAPGothic"));
    EXPECT_FALSE(faceInstalled("No Such Face Anywhere"));
    EXPECT_EQ(glyphsInFace("IPAPGothic", labels), all);
    EXPECT_LT(glyphsInFace(core::designFamily, labels), all);
    EXPECT_LT(glyphsInFace("MS PGothic", labels), all);
    // Digits alone are in almost every face; one missing kanji is enough.
    EXPECT_EQ(glyphsInFace("MS PGothic", "0123456789:"), 11u);
}

TEST(Fonts, TheWindowDrawsInTheFaceTheRuleChooses)
{
    testing::ShownWindow f;
    EXPECT_EQ(f.window.gadget().face(), "IPAPGothic");
    // None chosen: the design face, for the system's font mapper.
    EXPECT_EQ(gdiFace(""), L"ＭＳ Ｐゴシック");
    EXPECT_EQ(gdiFace("IPAPGothic"), L"IPAPGothic");
}

} // namespace
} // namespace mirutena::win32
