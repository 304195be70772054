#pragma once

#include <array>
#include <string_view>

namespace mirutena::core {

// The design face of every Japanese text of the gadget.
inline constexpr std::string_view designFamily = "ＭＳ Ｐゴシック";

// The faces that may stand in for the design face, most wanted first: the
// design face by its Japanese and its English name, then proportional
// Gothic faces of the same build that Linux desktops carry. A front end
// takes the first one installed that has the glyphs the gadget shows.
inline constexpr std::array<std::string_view, 5> japaneseFaces { designFamily, "MS PGothic",
    "IPAPGothic", "VL PGothic", "Noto Sans CJK JP" };

} // namespace mirutena::core
