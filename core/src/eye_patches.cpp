#include "core/eye_patches.h"

#include "core/blend.h"

#include <algorithm>
#include <cstdint>

namespace mirutena::core {

namespace {

using enum ElementName;

bool drawsSomething(const Element &element)
{
    return element.kind == ElementKind::Image ? element.picture != nullptr : !element.text.empty();
}

bool inside(const Rect &part, const Rect &whole)
{
    return part.intersected(whole) == part;
}

} // namespace

EyePatches::EyePatches(const ElementTable &table)
    : table_(table)
    , firstShown_(&table.at({ Image3, 0 }))
    , secondShown_(&table.at({ Image4, 0 }))
    , portrait_(&table.at({ Image5, 0 }))
{
    for (int frame = 0; frame != frames; ++frame) {
        firstEye_[static_cast<std::size_t>(frame)] = table.at({ Image3, frame }).picture;
        secondEye_[static_cast<std::size_t>(frame)] = table.at({ Image4, frame }).picture;
    }
}

Rect EyePatches::area() const
{
    const Rect first = firstShown_->pixelRect();
    const Rect second = secondShown_->pixelRect();
    const int x = std::min(first.x, second.x);
    const int y = std::min(first.y, second.y);
    return { x, y, std::max(first.right(), second.right()) - x,
        std::max(first.bottom(), second.bottom()) - y };
}

std::span<const Picture> EyePatches::compose()
{
    const Picture *portrait = portrait_->picture;
    if (!portrait || portrait->masked() || !inside(area(), portrait_->pixelRect()))
        return {};
    if (std::ranges::any_of(patches_, [&](const auto &p) { return p.portrait == portrait; }))
        return {};
    PortraitPatches &made = patches_.emplace_back(PortraitPatches { portrait, {} });
    made.byFrame.reserve(frames);
    for (int frame = 0; frame != frames; ++frame)
        made.byFrame.push_back(composed(*portrait, frame));
    for (std::size_t from = 0; from != frames; ++from) {
        for (std::size_t to = 0; to != frames; ++to)
            made.changed[from * frames + to] = difference(made.byFrame[from], made.byFrame[to]);
    }
    return made.byFrame;
}

Rect EyePatches::difference(const Picture &from, const Picture &to) const
{
    int left = from.width();
    int top = from.height();
    int right = 0;
    int bottom = 0;
    for (int y = 0; y != from.height(); ++y) {
        for (int x = 0; x != from.width(); ++x) {
            if (from.pixel(x, y) != to.pixel(x, y)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    if (right == 0)
        return {};
    const Rect eyes = area();
    return { eyes.x + left, eyes.y + top, right - left, bottom - top };
}

std::optional<int> EyePatches::shownFrame() const
{
    for (std::size_t frame = 0; frame != frames; ++frame) {
        if (firstEye_[frame] == firstShown_->picture && secondEye_[frame] == secondShown_->picture)
            return static_cast<int>(frame);
    }
    return std::nullopt;
}

const EyePatches::PortraitPatches *EyePatches::shownPatches() const
{
    const auto found = std::ranges::find_if(
        patches_, [&](const PortraitPatches &p) { return p.portrait == portrait_->picture; });
    return found == patches_.end() ? nullptr : &*found;
}

std::optional<Rect> EyePatches::changedBetween(int from, int to) const
{
    const PortraitPatches *shown = shownPatches();
    if (!shown)
        return std::nullopt;
    return shown->changed[static_cast<std::size_t>(from * frames + to)];
}

std::span<const Picture> EyePatches::patchesOf(const Picture *portrait) const
{
    const auto found = std::ranges::find_if(
        patches_, [&](const PortraitPatches &p) { return p.portrait == portrait; });
    return found == patches_.end() ? std::span<const Picture> {} : found->byFrame;
}

void EyePatches::forget(const Picture *portrait)
{
    std::erase_if(patches_, [&](const PortraitPatches &p) { return p.portrait == portrait; });
}

Picture EyePatches::composed(const Picture &portrait, int frame) const
{
    const Rect eyes = area();
    const Rect under = portrait_->pixelRect();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(eyes.width * eyes.height));
    for (int y = 0; y != eyes.height; ++y) {
        for (int x = 0; x != eyes.width; ++x)
            pixels[static_cast<std::size_t>(y * eyes.width + x)]
                = portrait.pixel(eyes.x + x - under.x, eyes.y + y - under.y);
    }
    // The first eye lies beneath the second, as in the stack.
    const std::pair<const Element *, const Picture *> eyesUpward[]
        = { { firstShown_, firstEye_[static_cast<std::size_t>(frame)] },
              { secondShown_, secondEye_[static_cast<std::size_t>(frame)] } };
    for (const auto &[shown, eye] : eyesUpward) {
        const Rect at = shown->pixelRect();
        for (int y = 0; y != eye->height(); ++y) {
            for (int x = 0; x != eye->width(); ++x) {
                std::uint32_t &pixel = pixels[static_cast<std::size_t>(
                    (at.y - eyes.y + y) * eyes.width + at.x - eyes.x + x)];
                pixel = over(eye->pixel(x, y), pixel);
            }
        }
    }
    return { eyes.width, eyes.height, std::move(pixels), false };
}

bool EyePatches::onlyPortraitAndEyesIn(const Rect &eyes) const
{
    // Topmost first, down to the opaque portrait, which hides what lies beneath.
    for (const Element &element : table_.stack()) {
        if (&element == portrait_)
            return true;
        if (&element != firstShown_ && &element != secondShown_ && drawsSomething(element)
            && !element.pixelRect().intersected(eyes).isEmpty())
            return false;
    }
    return false;
}

const Picture *EyePatches::covering(const Rect &part) const
{
    const Rect eyes = area();
    if (part.isEmpty() || !inside(part, eyes))
        return nullptr;
    if (checkedAt_ != table_.layoutChanges()) {
        onlyPortraitAndEyes_ = onlyPortraitAndEyesIn(eyes);
        checkedAt_ = table_.layoutChanges();
    }
    if (!onlyPortraitAndEyes_)
        return nullptr;
    const PortraitPatches *shown = shownPatches();
    const std::optional<int> frame = shownFrame();
    if (!shown || !frame)
        return nullptr;
    return &shown->byFrame[static_cast<std::size_t>(*frame)];
}

} // namespace mirutena::core
