#include "common/painter.h"

#include "common/reduced_scene.h"

#include <algorithm>
#include <ranges>

namespace mirutena::common {

namespace {

bool drawsSomething(const core::Element &element)
{
    return element.kind == core::ElementKind::Image ? element.picture != nullptr
                                                    : !element.text.empty();
}

} // namespace

Painter::Painter(
    const core::ElementTable &table, core::EyePatches &patches, const ReducedScene *scene)
    : table_(table)
    , patches_(patches)
    , scene_(scene)
{
    shown_.reserve(table.stack().size());
    opaque_.reserve(table.stack().size());
}

void Painter::findShown(const core::Rect &area)
{
    shown_.clear();
    opaque_.clear();
    for (const core::Element &element : table_.stack()) {
        if (!drawsSomething(element))
            continue;
        const core::Rect part = element.pixelRect().intersected(area);
        if (part.isEmpty() || std::ranges::any_of(opaque_, [&](const core::Rect &above) {
                return above.contains(part);
            }))
            continue;
        shown_.push_back(&element);
        if (element.kind == core::ElementKind::Image && !element.picture->masked())
            opaque_.push_back(part);
    }
}

void Painter::paint(Canvas &canvas, const core::Rect &area)
{
    if (scene_ && scene_->active()) {
        canvas.drawScene(*scene_, scene_->deviceArea(area));
        findShown(area);
        for (const core::Element *element : std::views::reverse(shown_)) {
            if (element->kind == core::ElementKind::Label)
                canvas.drawLabel(*element);
        }
        return;
    }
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
    findShown(area);
    for (const core::Element *element : std::views::reverse(shown_)) {
        if (element->kind == core::ElementKind::Image) {
            const core::Rect rect = element->pixelRect();
            canvas.drawPicture(*element->picture, rect.x, rect.y);
        } else {
            canvas.drawLabel(*element);
        }
    }
}

} // namespace mirutena::common
