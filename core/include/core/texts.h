#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mirutena::core {

// Every character that the clock or the date text can hold, for a front
// end that checks a face for its glyphs before it draws with it.
inline constexpr std::string_view labelCharacters = "0123456789:月日（）火水木金土";

// Characters, not bytes, in a UTF-8 text.
std::size_t characterCount(std::string_view utf8);

// H:MM of H:MM:SS, HH:MM of HH:MM:SS; empty for a time text of any other length.
std::string clockText(std::string_view timeText);

// Position, from 1, of the tens digit of the minutes: 3 or 4; none for
// a time text of another length.
std::optional<int> digitPosition(std::string_view timeText);

// The one character at the digit position; empty where there is none.
std::string tenMinuteDigit(std::string_view timeText);

// 日 月 火 水 木 金 土 for 1 (Sunday) to 7; empty outside that range.
std::string_view weekdayCharacter(int weekday);

// e.g. 7月18日（土）, written into out to reuse its storage: 17 to 19 bytes,
// too long for a string's inline buffer, so the tick keeps one string for it.
void writeDateText(std::string &out, int month, int day, std::string_view weekdayCharacter);

} // namespace mirutena::core
