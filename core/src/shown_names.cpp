#include "core/shown_names.h"

#include "core/captions.h"

namespace mirutena::core {

std::optional<std::size_t> readingPositionAt(const ElementTable &table, int x, int y)
{
    const Element *topmost = table.topmostAt(x, y);
    if (!topmost)
        return std::nullopt;
    const bool eye
        = topmost->id.name == ElementName::Image3 || topmost->id.name == ElementName::Image4;
    const ElementId seen = eye ? ElementId { ElementName::Image5, 0 } : topmost->id;
    for (std::size_t i = 0; i != readingOrder.size(); ++i) {
        if (readingOrder[i] == seen)
            return i;
    }
    return std::nullopt;
}

std::string_view shownName(const ElementTable &table, ElementId id)
{
    const Element &element = table.at(id);
    if (element.kind == ElementKind::Label)
        return element.text;
    if (!element.picture)
        return {};
    if (id.name == ElementName::Image5)
        return presenterName;
    // A slot shares its picture with the store it took it from.
    for (int k = 0; k != static_cast<int>(symbolNames.size()); ++k) {
        if (table.at({ ElementName::Image1, k }).picture == element.picture)
            return symbolNames[static_cast<std::size_t>(k)];
    }
    return {};
}

std::string windowDescription(const ElementTable &table)
{
    const std::string &clock = table.at({ ElementName::Label1, 0 }).text;
    const std::string &date = table.at({ ElementName::Label2, 0 }).text;
    if (clock.empty() || date.empty())
        return clock + date;
    return clock + ' ' + date;
}

} // namespace mirutena::core

namespace mirutena::core {

ToldNames::ToldNames(const ElementTable &table)
    : table_(table)
{
    for (std::size_t i = 0; i != readingOrder.size(); ++i) {
        Told &told = told_[i];
        told.element = &table.at(readingOrder[i]);
        told.picture = told.element->picture;
        // Room for the longest date text, so that the tick never allocates.
        told.name.reserve(32);
        told.name = shownName(table_, readingOrder[i]);
    }
}

ToldNames::Changes ToldNames::takeChanges()
{
    Changes changes;
    for (std::size_t i = 0; i != readingOrder.size(); ++i) {
        Told &told = told_[i];
        std::string_view now = told.element->text;
        if (told.element->kind == ElementKind::Image) {
            if (told.element->picture == told.picture)
                continue;
            told.picture = told.element->picture;
            now = shownName(table_, readingOrder[i]);
        }
        if (told.name != now) {
            told.name = now;
            changes.set(i);
        }
    }
    return changes;
}

} // namespace mirutena::core
