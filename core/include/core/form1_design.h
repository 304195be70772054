#pragma once

#include "core/elements.h"
#include "core/faces.h"

namespace mirutena::core {

// The label styles of the main window.
const LabelStyle &clockLabelStyle();
const LabelStyle &dateLabelStyle();

// The main window's twenty-six placed elements as designed, each picture
// store holding its design-time picture.
std::vector<Element> form1Elements(const DesignPictures &pictures);

} // namespace mirutena::core
