#pragma once

#include <array>
#include <string_view>

namespace mirutena::core {

// The texts of the windows and the menu, UTF-8, the same in every front end.
inline constexpr std::string_view windowCaption = "ミルテナ";
inline constexpr std::string_view menuName = "メニュー";
inline constexpr std::string_view versionCommand = "ﾊﾞｰｼﾞｮﾝ情報";
inline constexpr std::string_view exitCommand = "終了";

inline constexpr std::string_view verInfoCaption = "ﾊﾞｰｼﾞｮﾝ情報";
inline constexpr std::string_view verInfoTitle = "ミルテナver2.1";
inline constexpr std::string_view verInfoCredit = "みどり作・こもれび堂";
inline constexpr std::string_view verInfoAddress = "https://mirutena.example/";
inline constexpr std::string_view okButton = "ＯＫ";

// What the pictures show, in words for screen readers: the forecast symbols
// of the stores Image1(0) to Image1(4), the presenter whichever portrait is
// shown, and the version dialog's logo.
inline constexpr std::array<std::string_view, 5> symbolNames { "晴れ", "くもり", "雨", "雪",
    "ぶた" };
inline constexpr std::string_view presenterName = "お天気キャスター";
inline constexpr std::string_view verInfoLogoName = "ミルテナのロゴ";

} // namespace mirutena::core
