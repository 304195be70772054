#include "ui/element_painter.h"

#include "ui/picture_image.h"
#include "ui/qt_types.h"

#include <QColor>
#include <QPainter>
#include <QRect>

#include <ranges>

namespace mirutena::ui {

ElementPainter::ElementPainter(const core::ElementTable &table, LabelFonts &fonts)
    : table_(table), fonts_(fonts)
{
    for (const core::Element &element : table_.stack()) {
        if (element.picture && !images_.contains(element.picture))
            images_.insert(element.picture, imageOf(*element.picture));
    }
}

void ElementPainter::paint(QPainter &painter, const QRect &area) const
{
    for (const core::Element &element : std::views::reverse(table_.stack())) {
        const QRect rect = qtRect(element.pixelRect());
        if (!rect.intersects(area))
            continue;
        if (element.kind == core::ElementKind::Image) {
            if (element.picture)
                painter.drawImage(rect.topLeft(), images_.value(element.picture));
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
