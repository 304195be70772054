// Run with a fontconfig that holds only a Yu Gothic-like face with wide kana
// and a Meiryo-like one (tests/win32/font_setups.py): the version dialog's
// texts are measured in the face chosen and shrunk until they fit.
#include "window_checks.h"

#include "core/captions.h"
#include "core/ver_info_design.h"
#include "qt/fonts.h"
#include "qt/types.h"
#include "qt/ver_info_dialog.h"

#include <QLabel>

namespace uitest {
namespace {

using namespace mirutena;

TEST_F(WindowTest, TheCreditLineInAWideFaceIsShrunkUntilItFitsItsLabel)
{
    qt::Form1Window &form = open(2024, 7, 18, 9, 5, 30);
    ASSERT_EQ(form.gadget().face(), "Yu Gothic UI");
    const QString family = qt::qtFamily(form.gadget().face());
    const core::Rect place = core::verInfo::creditPlace;
    const core::Size atDesignSize = qt::measureWrapped(
        family, core::verInfo::textPixelSize, core::verInfoCredit, place.width);
    EXPECT_GT(atDesignSize.height, place.height) << "the face is not wide: nothing to shrink";

    qt::VerInfoDialog dialog(common::VerInfo(form, form.gadget().face()).layout(), &form);
    auto *credit = dialog.findChild<QLabel *>(QStringLiteral("Label1"));
    ASSERT_NE(credit, nullptr);
    EXPECT_EQ(credit->text(), qt::qtText(core::verInfoCredit));
    const int size = credit->font().pixelSize();
    EXPECT_LT(size, core::verInfo::textPixelSize);
    EXPECT_GE(size, common::smallestDialogPixelSize);
    // Its lines, as the label breaks them, inside the label.
    EXPECT_LE(credit->heightForWidth(place.width), place.height) << size << " px";
    // The others fit as designed.
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("Label2"))->font().pixelSize(),
        core::verInfo::textPixelSize);
}

} // namespace
} // namespace uitest
