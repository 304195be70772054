#include "common/reduced_scene.h"

namespace mirutena::common {

ReducedScene::ReducedScene(const core::ElementTable &table, core::EyePatches &patches)
    : painter_(table, patches)
{
}

void ReducedScene::setScale(Scale scale)
{
    design_.reset();
    reduction_.reset();
    device_ = {};
    if (scale.whole())
        return;
    design_.emplace(core::clientArea.size());
    reduction_.emplace(scale, core::clientArea.size());
    const core::Size device = reduction_->device();
    device_.resize(
        static_cast<std::size_t>(device.width) * static_cast<std::size_t>(device.height));
    const core::Rect all[] = { core::clientArea };
    update(all);
}

void ReducedScene::update(std::span<const core::Rect> areas)
{
    if (!active())
        return;
    for (const core::Rect &area : areas) {
        design_->clipTo(area);
        painter_.paint(*design_, area);
    }
    // Once every area is composed: a device pixel may mix two of them.
    for (const core::Rect &area : areas)
        reduction_->reduce(design_->pixels(), device_, reduction_->touchedBy(area));
}

core::Rect ReducedScene::deviceArea(const core::Rect &area) const
{
    if (!reduction_)
        return {};
    const core::Size device = reduction_->device();
    return reduction_->scale().device(area).intersected({ 0, 0, device.width, device.height });
}

std::size_t ReducedScene::bytes() const
{
    const std::size_t designPixels = design_ ? design_->pixels().size() : 0;
    return (designPixels + device_.size()) * sizeof(std::uint32_t);
}

} // namespace mirutena::common
