#include "common/ver_info.h"

#include "assets/pictures.h"
#include "core/captions.h"
#include "core/ver_info_design.h"

namespace mirutena::common {

VerInfoLayout verInfoLayout(std::string_view face)
{
    namespace design = core::verInfo;
    return { core::verInfoCaption, design::clientSize, face,
        { { { "Label1", core::verInfoCredit, design::creditPlace, design::textPixelSize },
            { "Label2", core::verInfoAddress, design::addressPlace, design::textPixelSize },
            { "Label3", core::verInfoTitle, design::titlePlace, design::titlePixelSize } } },
        assets::versionLogo(), design::logoPlace, core::verInfoLogoName,
        { "Command1", core::okButton, design::okPlace, design::textPixelSize } };
}

core::Rect VerInfoLayout::placeOver(int scale) const
{
    return core::centredIn({ clientSize.width * scale, clientSize.height * scale },
        { 0, 0, core::clientArea.width * scale, core::clientArea.height * scale });
}

VerInfo::VerInfo(FrontEnd &frontEnd, std::string_view face)
    : frontEnd_(frontEnd)
    , face_(face)
{
}

void VerInfo::show()
{
    frontEnd_.showVersionDialog(verInfoLayout(face_));
}

} // namespace mirutena::common
