#pragma once

#include "core/picture.h"

#include <QImage>

namespace mirutena::qt {

// The picture's pixels seen as a read-only QImage, not copied: the image is
// valid only as long as the picture lives.
QImage imageOf(const core::Picture &picture);

} // namespace mirutena::qt
