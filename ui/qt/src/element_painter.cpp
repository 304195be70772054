#include "ui/element_painter.h"

#include "ui/picture_image.h"
#include "ui/qt_types.h"

#include <QColor>
#include <QPainter>
#include <QRect>

#include <ranges>

namespace mirutena::ui {

ElementPainter::ElementPainter(const core::ElementTable &table, LabelFonts &fonts)
    : table_(table)
    , fonts_(fonts)
    , patches_(table)
{
    for (const core::Element &element : table_.stack()) {
        if (element.picture && element.picture->decoded() && !images_.contains(element.picture))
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
    const core::Rect part = coreRect(area);
    const QRect eyes = qtRect(patches_.area());
    // A new portrait is first painted whole, eyes and all: its patches are
    // made then, not at a blink.
    if (eyes.intersects(area)) {
        for (const core::Picture &patch : patches_.compose())
            image(patch);
    }
    if (const core::Picture *patch = patches_.covering(part)) {
        painter.drawImage(eyes.topLeft(), image(*patch));
        return;
    }
    for (const core::Element &element : std::views::reverse(table_.stack())) {
        const QRect rect = qtRect(element.pixelRect());
        if (!rect.intersects(area))
            continue;
        if (element.kind == core::ElementKind::Image) {
            if (element.picture)
                painter.drawImage(rect.topLeft(), image(*element.picture));
        } else if (!element.text.empty()) {
            const QFont &font = fonts_.font(*element.style);
            painter.save();
            painter.setClipRect(rect, Qt::IntersectClip);
            painter.setFont(font);
            painter.setPen(QColor::fromRgb(element.style->rgb));
            painter.drawText(rect.left(), rect.top() + QFontMetrics(font).ascent(),
                QString::fromStdString(element.text));
            painter.restore();
        }
    }
}

} // namespace mirutena::ui
