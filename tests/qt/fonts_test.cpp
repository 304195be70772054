#include "window_checks.h"

#include "core/faces.h"
#include "core/form1_design.h"
#include "core/texts.h"
#include "qt/fonts.h"
#include "qt/types.h"

#include <QFontInfo>

namespace uitest {
namespace {

using namespace mirutena;

// The test machine has IPAPGothic (fonts-ipafont-gothic) and none of the
// faces before it in the list.
TEST(Fonts, TheFirstInstalledFaceOfTheListIsTaken)
{
    EXPECT_EQ(qt::qtText(core::japaneseFaces.front()), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(gadgetFamily(), QStringLiteral("IPAPGothic"));
    const std::string_view characters = "0123456789:月日（）火水木金土ミルテナ作堂ＯＫ";
    EXPECT_EQ(qt::glyphsInFace("IPAPGothic", characters), core::characterCount(characters));
}

// Under any of its names in any language, as fontconfig compares them: but
// for case and blanks.
TEST(Fonts, AFaceIsFoundByEachOfItsNames)
{
    struct Case
    {
        std::string_view name;
        bool found;
    };
    for (const Case &face : { Case { "IPAPGothic", true }, Case { "IPA Pゴシック", true },
             Case { "ipapgothic", true }, Case { "IPA P Gothic", true },
             Case { "ipa pゴシック", true }, Case { "IPAPGothi", false },
             Case { "ｉｐａｐｇｏｔｈｉｃ", false }, Case { "MS PGothic", false } }) {
        EXPECT_EQ(qt::faceInstalled(face.name), face.found) << face.name;
        EXPECT_EQ(qt::qtFamily(face.name), face.found ? QStringLiteral("IPAPGothic") : QString())
            << face.name;
    }
}

TEST(Fonts, TheLabelsDrawInIpaPGothicAtTheirDesignSizes)
{
    qt::LabelFonts fonts(gadgetFamily());
    struct Case
    {
        const core::LabelStyle &style;
        int pixelSize;
        bool italic;
    };
    for (const Case &label : { Case { core::clockLabelStyle(), 27, false },
             Case { core::dateLabelStyle(), 24, true } }) {
        const QFontInfo info(fonts.font(label.style));
        EXPECT_EQ(info.family(), QStringLiteral("IPAPGothic"));
        EXPECT_EQ(info.pixelSize(), label.pixelSize);
        EXPECT_TRUE(info.bold());
        EXPECT_EQ(info.italic(), label.italic);
    }
    EXPECT_EQ(
        QFontInfo(qt::japaneseFont(gadgetFamily(), 16)).family(), QStringLiteral("IPAPGothic"));
}

TEST(Fonts, MeasureIsTheAdvanceAndLineHeightOfTheText)
{
    qt::LabelFonts fonts(gadgetFamily());
    const core::LabelStyle &clock = core::clockLabelStyle();
    const core::Size four = fonts.measure(clock, "9:59");
    const core::Size five = fonts.measure(clock, "10:00");
    EXPECT_GT(five.width, four.width);
    EXPECT_EQ(five.height, four.height);
    EXPECT_EQ(fonts.measure(clock, "").width, 0);
    EXPECT_EQ(five.height, QFontMetrics(fonts.font(clock)).height());
}

} // namespace
} // namespace uitest
