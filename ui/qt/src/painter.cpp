#include "qt/painter.h"

#include "qt/pictures.h"
#include "qt/types.h"

#include <QColor>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace mirutena::qt {

ElementPainter::ElementPainter(
    const core::ElementTable &table, core::EyePatches &patches, LabelFonts &fonts)
    : fonts_(fonts)
    , loop_(table, patches)
{
    // The portraits only when drawn: one shows at a time.
    for (const core::Element &element : table.stack()) {
        if (element.picture && element.id.name != core::ElementName::Image5
            && !images_.contains(element.picture))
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

void ElementPainter::paint(QPainter &painter, const QRect &area)
{
    painter_ = &painter;
    loop_.paint(*this, coreRect(area));
    painter_ = nullptr;
}

void ElementPainter::drawPicture(const core::Picture &picture, int x, int y)
{
    // In bands: Qt's raster engine hands a blend of many rows (a palette
    // image's, or any under a clip of many rectangles) to a pool of threads,
    // whose stacks and heaps cost more memory than the palette saves.
    constexpr int bandRows = 64;
    const QImage &drawn = image(picture);
    for (int top = 0; top < drawn.height(); top += bandRows)
        painter_->drawImage(QPoint(x, y + top), drawn,
            QRect(0, top, drawn.width(), std::min(bandRows, drawn.height() - top)));
}

void ElementPainter::drawLabel(const core::Element &label)
{
    const QRect rect = qtRect(label.pixelRect());
    const QFont &font = fonts_.font(*label.style);
    painter_->save();
    painter_->setClipRect(rect, Qt::IntersectClip);
    painter_->setFont(font);
    painter_->setPen(QColor::fromRgb(label.style->rgb));
    painter_->drawText(
        rect.left(), rect.top() + QFontMetrics(font).ascent(), QString::fromStdString(label.text));
    painter_->restore();
}

} // namespace mirutena::qt
