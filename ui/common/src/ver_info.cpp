#include "common/ver_info.h"

#include "assets/pictures.h"
#include "core/captions.h"
#include "core/ver_info_design.h"

namespace mirutena::common {

int fittingPixelSize(const DialogText &text, const DialogTextMeasure &measure)
{
    int size = text.pixelSize;
    for (; size > smallestDialogPixelSize; --size) {
        const core::Size lines = measure(size, text.text, text.place.width);
        if (lines.width <= text.place.width && lines.height <= text.place.height)
            break;
    }
    return size;
}

VerInfoLayout verInfoLayout(std::string_view face, const DialogTextMeasure &measure)
{
    namespace design = core::verInfo;
    VerInfoLayout layout { core::verInfoCaption, design::clientSize, face,
        { { { "Label1", core::verInfoCredit, design::creditPlace, design::textPixelSize },
            { "Label2", core::verInfoAddress, design::addressPlace, design::textPixelSize },
            { "Label3", core::verInfoTitle, design::titlePlace, design::titlePixelSize } } },
        assets::versionLogo(), design::logoPlace, core::verInfoLogoName,
        { "Command1", core::okButton, design::okPlace, design::textPixelSize } };
    for (DialogText &label : layout.labels)
        label.pixelSize = fittingPixelSize(label, measure);
    return layout;
}

core::Rect VerInfoLayout::placeOver(Scale scale) const
{
    return core::centredIn(scale.device(clientSize), scale.device(core::clientArea));
}

VerInfo::VerInfo(FrontEnd &frontEnd, std::string_view face)
    : frontEnd_(frontEnd)
    , face_(face)
{
}

VerInfoLayout VerInfo::layout() const
{
    return verInfoLayout(face_, [this](int pixelSize, std::string_view utf8, int width) {
        return frontEnd_.measureDialogText(face_, pixelSize, utf8, width);
    });
}

void VerInfo::show()
{
    frontEnd_.showVersionDialog(layout());
}

} // namespace mirutena::common
