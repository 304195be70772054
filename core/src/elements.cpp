#include "core/elements.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace mirutena::core {

std::string elementName(ElementId id)
{
    static constexpr std::array<const char *, 7> names { "Image1", "Image2", "Image3", "Image4",
        "Image5", "Label1", "Label2" };
    return std::string(names.at(static_cast<std::size_t>(id.name))) + "(" + std::to_string(id.index)
        + ")";
}

Rect Element::pixelRect() const
{
    const int x = pixelsFromTwips(left);
    const int y = pixelsFromTwips(top);
    return { x, y, pixelsFromTwips(left + width) - x, pixelsFromTwips(top + height) - y };
}

ElementTable::ElementTable(std::vector<Element> stack, TextMeasure measure)
    : stack_(std::move(stack))
    , measure_(std::move(measure))
{
    // Room for the old and new area of every element, so that recording
    // damage never allocates during a tick.
    damage_.reserve(2 * stack_.size());
    pictureDamage_.reserve(2 * stack_.size());
}

const Element &ElementTable::at(ElementId id) const
{
    const auto found = std::find_if(
        stack_.begin(), stack_.end(), [&](const Element &element) { return element.id == id; });
    // In every build type: an unknown id is the caller's mistake, told at once.
    if (found == stack_.end())
        throw std::out_of_range("no element " + elementName(id) + " in the table");
    return *found;
}

Element &ElementTable::find(ElementId id)
{
    return const_cast<Element &>(std::as_const(*this).at(id));
}

void ElementTable::addDamage(const Rect &area, bool ofPicture)
{
    // An element that keeps its place reports the same area twice.
    const Rect clipped = area.intersected(clientArea);
    if (clipped.isEmpty())
        return;
    const auto addOnce = [&clipped](std::vector<Rect> &list) {
        if (std::find(list.begin(), list.end(), clipped) == list.end())
            list.push_back(clipped);
    };
    addOnce(damage_);
    if (ofPicture)
        addOnce(pictureDamage_);
}

void ElementTable::setPicture(ElementId id, const Picture *picture)
{
    Element &element = find(id);
    if (element.picture == picture)
        return;
    const Rect before = element.pixelRect();
    const bool drew = element.picture != nullptr;
    element.picture = picture;
    if (picture) {
        element.width = picture->width() * twipsPerPixel;
        element.height = picture->height() * twipsPerPixel;
    }
    if (drew != (picture != nullptr) || element.pixelRect() != before)
        ++layoutChanges_;
    addDamage(before, true);
    addDamage(element.pixelRect(), true);
}

void ElementTable::setText(ElementId id, std::string_view text)
{
    Element &element = find(id);
    if (element.text == text)
        return;
    element.text.assign(text);
    // New glyphs: reported even where the size stays.
    fitText(element, true);
}

void ElementTable::remeasure()
{
    for (Element &element : stack_) {
        if (element.kind == ElementKind::Label && !element.text.empty())
            fitText(element, false);
    }
}

void ElementTable::fitText(Element &label, bool newText)
{
    const Rect before = label.pixelRect();
    const Size measured = measure_(*label.style, label.text);
    const int width = measured.width * twipsPerPixel;
    if (label.style->alignment == Alignment::Right)
        label.left += label.width - width;
    label.width = width;
    label.height = measured.height * twipsPerPixel;
    if (!newText && label.pixelRect() == before)
        return;
    ++layoutChanges_;
    addDamage(before);
    addDamage(label.pixelRect());
}

const Element *ElementTable::topmostAt(int x, int y) const
{
    for (const Element &element : stack_) {
        if (element.pixelRect().contains(x, y))
            return &element;
    }
    return nullptr;
}

bool handlesPress(const Element &element)
{
    return element.id.name == ElementName::Image5;
}

} // namespace mirutena::core
