#include "qt/pictures.h"

#include <QList>

namespace mirutena::qt {

QImage imageOf(const core::Picture &picture)
{
    if (!picture.indexed()) {
        // The const-data constructor shares the buffer and never writes to it.
        // An opaque picture's pixels carry alpha 0xFF, so it can be drawn as
        // RGB32: a plain copy instead of a blend.
        return QImage(reinterpret_cast<const uchar *>(picture.pixels().data()), picture.width(),
            picture.height(), qsizetype { picture.width() } * 4,
            picture.masked() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
    // Over the indices themselves. Qt versions differ in whether setting the
    // colour table copies an image made over read-only data; one made over
    // writable data is not copied while it is not shared. Nothing writes
    // through it: the image is only ever drawn from.
    QImage image(const_cast<uchar *>(picture.indices().data()), picture.width(), picture.height(),
        picture.width(), QImage::Format_Indexed8);
    // A colour table holds colours that are not premultiplied.
    QList<QRgb> colours(picture.palette().begin(), picture.palette().end());
    for (QRgb &colour : colours)
        colour = qUnpremultiply(colour);
    image.setColorTable(std::move(colours));
    return image;
}

} // namespace mirutena::qt
