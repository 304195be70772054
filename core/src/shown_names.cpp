#include "core/shown_names.h"

#include "core/captions.h"

namespace mirutena::core {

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

} // namespace mirutena::core
