#include "common/painter.h"

#include <ranges>

namespace mirutena::common {

Painter::Painter(const core::ElementTable &table)
    : table_(table)
    , patches_(table)
{
}

void Painter::paint(Canvas &canvas, const core::Rect &area)
{
    if (canvas.blendsAsEyePatches()) {
        // A new portrait is first painted whole, eyes and all: its patches
        // are made then, not at a blink.
        const core::Rect eyes = patches_.area();
        if (!eyes.intersected(area).isEmpty())
            patches_.compose();
        if (const core::Picture *patch = patches_.covering(area)) {
            canvas.drawPicture(*patch, eyes.x, eyes.y);
            return;
        }
    }
    for (const core::Element &element : std::views::reverse(table_.stack())) {
        const core::Rect rect = element.pixelRect();
        if (rect.intersected(area).isEmpty())
            continue;
        if (element.kind == core::ElementKind::Image) {
            if (element.picture)
                canvas.drawPicture(*element.picture, rect.x, rect.y);
        } else if (!element.text.empty()) {
            canvas.drawLabel(element);
        }
    }
}

} // namespace mirutena::common
