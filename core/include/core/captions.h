#pragma once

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

} // namespace mirutena::core
