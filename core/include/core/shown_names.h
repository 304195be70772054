#pragma once

#include "core/elements.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mirutena::core {

// The main window's seen elements as a screen reader reads them: the clock,
// the date, the presenter, then the six forecast slots. The eye overlays
// are part of the presenter, and the picture stores are never seen.
inline constexpr std::array<ElementId, 9> readingOrder { { { ElementName::Label1, 0 },
    { ElementName::Label2, 0 }, { ElementName::Image5, 0 }, { ElementName::Image2, 0 },
    { ElementName::Image2, 1 }, { ElementName::Image2, 2 }, { ElementName::Image2, 3 },
    { ElementName::Image2, 4 }, { ElementName::Image2, 5 } } };

// The reading-order position of what a screen reader finds at a client
// pixel: the topmost element there, the eyes counting as the presenter
// beneath them; none where no seen element is.
std::optional<std::size_t> readingPositionAt(const ElementTable &table, int x, int y);

// What a seen element shows, in words: a label its text, the portrait the
// presenter, a forecast slot the symbol whose store it took its picture
// from. Empty while the element shows nothing.
std::string_view shownName(const ElementTable &table, ElementId id);

// The main window's description: the clock and the date on one line, as a
// screen reader's "where am I" reads them; empty until the first tick. Built
// when asked, so that no change of it is ever announced.
std::string windowDescription(const ElementTable &table);

// The names a screen reader was last told, by reading-order position, so
// that a front end announces only what changed. Taking the changes records
// them as told; a steady tick neither changes nor allocates anything.
class ToldNames
{
public:
    using Changes = std::bitset<readingOrder.size()>;

    // Counts the names shown now as told: a reader that connects later reads
    // them anew anyway.
    explicit ToldNames(const ElementTable &table);

    // The positions whose name differs from the one last told. A picture's
    // name is looked up only when the element took another picture, so a
    // tick that changes no name costs a compare per element.
    Changes takeChanges();

private:
    struct Told
    {
        const Element *element; // the table's elements keep their places
        const Picture *picture; // what the name was last looked up for
        std::string name;
    };

    const ElementTable &table_;
    std::array<Told, readingOrder.size()> told_;
};

} // namespace mirutena::core
