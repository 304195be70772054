#pragma once

#include <array>
#include <string_view>

namespace mirutena::core {

// The design face of every Japanese text of the gadget.
inline constexpr std::string_view designFamily = "ＭＳ Ｐゴシック";

// The faces that may stand in for the design face, most wanted first: the
// design face by its Japanese and its English name; the Japanese faces that
// Windows installs, each by the names its font carries (Yu Gothic UI, Meiryo
// UI and MS UI Gothic carry their English name only); then proportional
// Gothic faces that Linux desktops carry. The gadget takes the first
// installed one that has every glyph it shows, else the installed one with
// the most (common::chooseFace).
inline constexpr std::array<std::string_view, 12> japaneseFaces { designFamily, "MS PGothic",
    "Yu Gothic UI", "Yu Gothic", "游ゴシック", "Meiryo UI", "Meiryo", "メイリオ", "MS UI Gothic",
    "IPAPGothic", "VL PGothic", "Noto Sans CJK JP" };

} // namespace mirutena::core
