#include "common/reduced_scene.h"

#include <algorithm>

namespace mirutena::common {

namespace {

std::size_t pixelCount(const core::Rect &rect)
{
    return static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height);
}

// The rows of the area out of a buffer of that width, into one of the
// area's own width, or back.
void copyOut(std::span<const std::uint32_t> from, int width, const core::Rect &area,
    std::span<std::uint32_t> to)
{
    for (int y = 0; y != area.height; ++y)
        std::copy_n(
            from.begin() + (area.y + y) * width + area.x, area.width, to.begin() + y * area.width);
}

} // namespace

ReducedScene::ReducedScene(const core::ElementTable &table, core::EyePatches &patches)
    : patches_(patches)
    , painter_(table, patches)
{
}

void ReducedScene::setScale(Scale scale)
{
    design_.reset();
    reduction_.reset();
    device_ = {};
    for (ReducedEyes &eyes : reducedEyes_)
        eyes = {};
    if (scale.whole())
        return;
    design_.emplace(core::clientArea.size());
    reduction_.emplace(scale, core::clientArea.size());
    device_.resize(pixelCount({ {}, {}, reduction_->device().width, reduction_->device().height }));
    // At a scale of 1 or more a device pixel that the eyes touch mixes only
    // design pixels of the eyes and the one around them.
    eyes_ = scale.numerator() >= scale.denominator() ? patches_.area() : core::Rect {};
    eyesAround_
        = core::Rect { eyes_.x - 1, eyes_.y - 1, eyes_.width + 2, eyes_.height + 2 }.intersected(
            core::clientArea);
    eyesDevice_ = reduction_->touchedBy(eyes_);
    for (ReducedEyes &eyes : reducedEyes_) {
        eyes.design.resize(pixelCount(eyesAround_));
        eyes.device.resize(pixelCount(eyesDevice_));
    }
    const core::Rect all[] = { core::clientArea };
    update(all);
}

bool ReducedScene::showsNow(const ReducedEyes &eyes) const
{
    const std::span<const std::uint32_t> design = design_->pixels();
    for (int y = 0; y != eyesAround_.height; ++y) {
        const auto row
            = design.begin() + (eyesAround_.y + y) * core::clientArea.width + eyesAround_.x;
        if (!std::equal(row, row + eyesAround_.width, eyes.design.begin() + y * eyesAround_.width))
            return false;
    }
    return true;
}

void ReducedScene::keepEyes(ReducedEyes &eyes)
{
    reduction_->reduce(design_->pixels(), device_, eyesDevice_);
    copyOut(design_->pixels(), core::clientArea.width, eyesAround_, eyes.design);
    copyOut(device_, reduction_->device().width, eyesDevice_, eyes.device);
    eyes.made = true;
}

const ReducedScene::ReducedEyes *ReducedScene::reducedEyes(const core::Rect &area)
{
    if (eyes_.isEmpty() || !eyes_.contains(area) || patches_.area() != eyes_)
        return nullptr;
    for (const ReducedEyes &eyes : reducedEyes_) {
        if (eyes.made && showsNow(eyes))
            return &eyes;
    }
    ReducedEyes &made = reducedEyes_[nextEyes_];
    nextEyes_ = (nextEyes_ + 1) % reducedEyes_.size();
    keepEyes(made);
    return &made;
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
    const int width = reduction_->device().width;
    for (const core::Rect &area : areas) {
        const core::Rect touched = reduction_->touchedBy(area);
        const ReducedEyes *eyes = reducedEyes(area);
        if (!eyes) {
            reduction_->reduce(design_->pixels(), device_, touched);
            continue;
        }
        for (int y = touched.y; y < touched.bottom(); ++y)
            std::copy_n(eyes->device.begin() + (y - eyesDevice_.y) * eyesDevice_.width
                    + (touched.x - eyesDevice_.x),
                touched.width, device_.begin() + y * width + touched.x);
    }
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
    std::size_t pixels = (design_ ? design_->pixels().size() : 0) + device_.size();
    for (const ReducedEyes &eyes : reducedEyes_)
        pixels += eyes.design.size() + eyes.device.size();
    return pixels * sizeof(std::uint32_t);
}

} // namespace mirutena::common
