#include "qt/pictures.h"

namespace mirutena::qt {

QImage imageOf(const core::Picture &picture)
{
    // The const-data constructor shares the buffer and never writes to it.
    // An opaque picture's pixels carry alpha 0xFF, so it can be drawn as
    // RGB32: a plain copy instead of a blend.
    return QImage(reinterpret_cast<const uchar *>(picture.pixels().data()), picture.width(),
        picture.height(), qsizetype { picture.width() } * 4,
        picture.masked() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace mirutena::qt
