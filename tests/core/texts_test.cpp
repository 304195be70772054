#include "core/texts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace mirutena::core {
namespace {

struct TimeCase
{
    const char *time;
    const char *clock;
    std::optional<int> position;
    const char *digit;
    friend std::ostream &operator<<(std::ostream &out, const TimeCase &c)
    {
        return out << '"' << c.time << '"';
    }
};

class TimeTexts : public ::testing::TestWithParam<TimeCase>
{
};

TEST_P(TimeTexts, CutsClockAndFindsTheTenMinuteDigit)
{
    const TimeCase &c = GetParam();
    EXPECT_EQ(clockText(c.time), c.clock);
    EXPECT_EQ(digitPosition(c.time), c.position);
    EXPECT_EQ(tenMinuteDigit(c.time), c.digit);
}

INSTANTIATE_TEST_SUITE_P(Examples, TimeTexts,
    ::testing::Values(TimeCase { "9:05:03", "9:05", 3, "0" },
        TimeCase { "13:47:59", "13:47", 4, "4" }, TimeCase { "0:00:00", "0:00", 3, "0" },
        TimeCase { "9:59:59", "9:59", 3, "5" }, TimeCase { "10:00:00", "10:00", 4, "0" },
        TimeCase { "23:59:59", "23:59", 4, "5" },
        // Other lengths have no clock text and no digit.
        TimeCase { "", "", std::nullopt, "" }, TimeCase { "9:05", "", std::nullopt, "" },
        TimeCase { "100:00:00", "", std::nullopt, "" }));

struct DateCase
{
    int month, day, weekday;
    const char *text;
    std::size_t characters;
    friend std::ostream &operator<<(std::ostream &out, const DateCase &c) { return out << c.text; }
};

class DateTexts : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(DateTexts, JoinsMonthDayAndWeekday)
{
    const DateCase &c = GetParam();
    std::string text = "left over from an earlier date";
    writeDateText(text, c.month, c.day, weekdayCharacter(c.weekday));
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(characterCount(text), c.characters);
}

INSTANTIATE_TEST_SUITE_P(Examples, DateTexts,
    ::testing::Values(DateCase { 7, 18, 7, "7月18日（土）", 8 },
        DateCase { 7, 19, 1, "7月19日（日）", 8 }, DateCase { 7, 20, 2, "7月20日（月）", 8 },
        DateCase { 1, 5, 6, "1月5日（金）", 7 }, DateCase { 12, 31, 3, "12月31日（火）", 9 },
        DateCase { 1, 1, 4, "1月1日（水）", 7 }));

TEST(WeekdayCharacter, NamesEveryWeekdayFromSunday)
{
    const char *expected[] = { "日", "月", "火", "水", "木", "金", "土" };
    for (int weekday = 1; weekday <= 7; ++weekday)
        EXPECT_EQ(weekdayCharacter(weekday), expected[weekday - 1]) << weekday;
    EXPECT_EQ(weekdayCharacter(0), "");
    EXPECT_EQ(weekdayCharacter(8), "");
}

// Each UTF-8 character of the text that labelCharacters lacks.
std::vector<std::string> missingLabelCharacters(std::string_view text)
{
    std::vector<std::string> missing;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u)
            ++end;
        const std::string_view character = text.substr(at, end - at);
        if (labelCharacters.find(character) == std::string_view::npos)
            missing.emplace_back(character);
        at = end;
    }
    return missing;
}

TEST(LabelCharacters, HoldEveryCharacterOfEveryClockAndDateText)
{
    std::string date;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            writeDateText(date, month, day, weekdayCharacter(1 + (month + day) % 7));
            EXPECT_EQ(missingLabelCharacters(date), std::vector<std::string> {}) << date;
        }
    }
    for (int weekday = 1; weekday <= 7; ++weekday)
        EXPECT_EQ(missingLabelCharacters(weekdayCharacter(weekday)), std::vector<std::string> {});
    for (const char *time :
        { "0:00:00", "9:59:59", "10:00:00", "12:34:56", "23:59:59", "18:47:00" })
        EXPECT_EQ(missingLabelCharacters(clockText(time)), std::vector<std::string> {}) << time;
    EXPECT_EQ(missingLabelCharacters("ﾊﾞ"), (std::vector<std::string> { "ﾊ", "ﾞ" }));
}

TEST(CharacterCount, CountsCharactersNotBytes)
{
    EXPECT_EQ(characterCount("9:05:03"), 7u);
    EXPECT_EQ(characterCount("日（"), 2u);
    EXPECT_EQ(characterCount("ﾊﾞｰｼﾞｮﾝ情報"), 9u);
}

} // namespace
} // namespace mirutena::core
