#pragma once

#include "core/elements.h"

#include <array>
#include <string_view>

namespace mirutena::core {

// The main window's seen elements as a screen reader reads them: the clock,
// the date, the presenter, then the six forecast slots. The eye overlays
// are part of the presenter, and the picture stores are never seen.
inline constexpr std::array<ElementId, 9> readingOrder { { { ElementName::Label1, 0 },
    { ElementName::Label2, 0 }, { ElementName::Image5, 0 }, { ElementName::Image2, 0 },
    { ElementName::Image2, 1 }, { ElementName::Image2, 2 }, { ElementName::Image2, 3 },
    { ElementName::Image2, 4 }, { ElementName::Image2, 5 } } };

// What a seen element shows, in words: a label its text, the portrait the
// presenter, a forecast slot the symbol whose store it took its picture
// from. Empty while the element shows nothing.
std::string_view shownName(const ElementTable &table, ElementId id);

} // namespace mirutena::core
