#include "ui/picture_image.h"

namespace mirutena::ui {

QImage imageOf(const core::Picture &picture)
{
    // The const-data constructor shares the buffer and never writes to it.
    return QImage(reinterpret_cast<const uchar *>(picture.pixels().data()), picture.width(),
                  picture.height(), qsizetype{picture.width()} * 4,
                  QImage::Format_ARGB32_Premultiplied);
}

} // namespace mirutena::ui
