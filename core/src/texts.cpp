#include "core/texts.h"

#include <array>
#include <charconv>

namespace mirutena::core {

std::size_t characterCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (const char byte : utf8) {
        // Continuation bytes are 10xxxxxx; every other byte starts a character.
        if ((static_cast<unsigned char>(byte) & 0xC0u) != 0x80u)
            ++count;
    }
    return count;
}

std::optional<int> digitPosition(std::string_view timeText)
{
    switch (characterCount(timeText)) {
    case 7:
        return 3;
    case 8:
        return 4;
    default:
        return std::nullopt;
    }
}

std::string clockText(std::string_view timeText)
{
    // Time texts of 7 or 8 characters are ASCII, so characters are bytes here.
    const auto position = digitPosition(timeText);
    if (!position)
        return {};
    return std::string(timeText.substr(0, static_cast<std::size_t>(*position + 1)));
}

std::string tenMinuteDigit(std::string_view timeText)
{
    const auto position = digitPosition(timeText);
    if (!position)
        return {};
    return std::string(timeText.substr(static_cast<std::size_t>(*position - 1), 1));
}

std::string_view weekdayCharacter(int weekday)
{
    static constexpr std::array<std::string_view, 7> characters { "日", "月", "火", "水", "木",
        "金", "土" };
    if (weekday < 1 || weekday > 7)
        return {};
    return characters[static_cast<std::size_t>(weekday - 1)];
}

namespace {

void appendNumber(std::string &out, int number)
{
    char digits[12];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

} // namespace

void writeDateText(std::string &out, int month, int day, std::string_view weekdayCharacter)
{
    out.clear();
    appendNumber(out, month);
    out += "月";
    appendNumber(out, day);
    out += "日（";
    out += weekdayCharacter;
    out += "）";
}

} // namespace mirutena::core
