#pragma once

#include "common/front_end.h"

#include <functional>
#include <string_view>

namespace mirutena::common {

// A dialog text at a pixel size broken into lines at a width, as
// FrontEnd::measureDialogText measures it in the dialog's face.
using DialogTextMeasure
    = std::function<core::Size(int pixelSize, std::string_view utf8, int width)>;

// No dialog text is shrunk below this size to make it fit.
inline constexpr int smallestDialogPixelSize = 9;

// The design's size of the text, or, where its lines at that size do not
// fit inside its place, the largest smaller one whose lines do, one pixel
// at a time and never below smallestDialogPixelSize.
int fittingPixelSize(const DialogText &text, const DialogTextMeasure &measure);

// The version dialog as designed, in the face given, centred over the main
// window's client area, with its logo freshly decoded; each label's text at
// the size that fits it whole.
VerInfoLayout verInfoLayout(std::string_view face, const DialogTextMeasure &measure);

// The one version dialog of the program. Its window, elements and logo are
// built afresh at each opening and destroyed at its closing; nothing lasts
// from one opening to the next.
class VerInfo
{
public:
    VerInfo(FrontEnd &frontEnd, std::string_view face);

    // The dialog as an opening now shows it, measured by the front end.
    VerInfoLayout layout() const;
    // Shows the dialog modally; returns once it has been closed.
    void show();

private:
    FrontEnd &frontEnd_;
    std::string_view face_;
};

} // namespace mirutena::common
