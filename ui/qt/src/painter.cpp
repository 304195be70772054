#include "qt/painter.h"

#include "common/reduced_scene.h"
#include "qt/pictures.h"
#include "qt/types.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace mirutena::qt {

ElementPainter::ElementPainter(common::Painter &loop, LabelFonts &fonts)
    : fonts_(fonts)
    , loop_(loop)
{
    for (const core::Element &element : loop.table().stack()) {
        if (element.picture && !element.picture->indexed() && !images_.contains(element.picture))
            images_.insert(element.picture, imageOf(*element.picture));
    }
}

const QImage &ElementPainter::image(const core::Picture &picture)
{
    auto found = images_.find(&picture);
    if (found == images_.end())
        found = images_.insert(&picture, imageOf(picture));
    return *found;
}

void ElementPainter::paint(QPainter &painter, const QRegion &area)
{
    painter_ = &painter;
    area_ = &area;
    loop_.paint(*this, coreRect(area.boundingRect()));
    painter_ = nullptr;
    area_ = nullptr;
}

void ElementPainter::drawPicture(const core::Picture &picture, int x, int y)
{
    if (picture.indexed())
        drawIndexed(picture, x, y);
    else
        painter_->drawImage(QPoint(x, y), image(picture));
}

void ElementPainter::drawIndexed(const core::Picture &picture, int x, int y)
{
    // Qt draws a palette image a pixel at a time through its colour table,
    // and hands a tall one to a pool of threads. The parts within the painted
    // area, turned into ARGB here a small band at a time, are a plain copy or
    // blend instead.
    const QRect whole(x, y, picture.width(), picture.height());
    for (const QRect &rect : *area_) {
        const QRect shown = whole.intersected(rect);
        if (!shown.isEmpty())
            drawIndexedPart(picture, whole.topLeft(), shown);
    }
}

void ElementPainter::drawIndexedPart(const core::Picture &picture, QPoint at, const QRect &shown)
{
    std::array<std::uint32_t, 4096> band; // 16 KiB, on the stack
    const int bandRows = std::max(1, static_cast<int>(band.size()) / shown.width());
    const std::span<const std::uint32_t> palette = picture.palette();
    const QImage::Format format
        = picture.masked() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    for (int top = shown.top(); top <= shown.bottom(); top += bandRows) {
        const int rows = std::min(bandRows, shown.bottom() + 1 - top);
        std::uint32_t *out = band.data();
        for (int row = top; row < top + rows; ++row) {
            const auto in = picture.indices().subspan(
                static_cast<std::size_t>(row - at.y()) * static_cast<std::size_t>(picture.width())
                    + static_cast<std::size_t>(shown.left() - at.x()),
                static_cast<std::size_t>(shown.width()));
            out = std::ranges::transform(in, out, [&](std::uint8_t index) {
                return palette[index];
            }).out;
        }
        painter_->drawImage(QPoint(shown.left(), top),
            QImage(reinterpret_cast<const uchar *>(band.data()), shown.width(), rows,
                qsizetype { shown.width() } * 4, format));
    }
}

void ElementPainter::drawScene(const common::ReducedScene &scene, const core::Rect &deviceArea)
{
    // In device pixels, one to one: the painter's scale undone, so that Qt
    // copies instead of resampling.
    const core::Size size = scene.size();
    const QImage pixels(reinterpret_cast<const uchar *>(scene.pixels().data()), size.width,
        size.height, qsizetype { size.width } * 4, QImage::Format_RGB32);
    const qreal ratio = painter_->device()->devicePixelRatio();
    painter_->save();
    painter_->resetTransform();
    painter_->scale(1 / ratio, 1 / ratio);
    painter_->drawImage(QPoint(deviceArea.x, deviceArea.y), pixels, qtRect(deviceArea));
    painter_->restore();
}

void ElementPainter::drawLabel(const core::Element &label)
{
    const QRect rect = qtRect(label.pixelRect());
    const QFont &font = fonts_.font(*label.style);
    painter_->save();
    painter_->setClipRect(rect, Qt::IntersectClip);
    painter_->setFont(font);
    painter_->setPen(QColor::fromRgb(label.style->rgb));
    painter_->drawText(rect.left(), rect.top() + fonts_.baseline(*label.style),
        QString::fromStdString(label.text));
    painter_->restore();
}

} // namespace mirutena::qt
