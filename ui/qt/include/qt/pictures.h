#pragma once

#include "core/picture.h"

#include <QImage>

namespace mirutena::qt {

// The picture's pixels, or its indices and palette, seen as a QImage to be
// drawn from, not copied: the image is valid only as long as the picture
// lives, and must never be written to.
QImage imageOf(const core::Picture &picture);

} // namespace mirutena::qt
