#include "core/texts.h"

#include <gtest/gtest.h>

#include <ostream>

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
                         ::testing::Values(TimeCase{"9:05:03", "9:05", 3, "0"},
                                           TimeCase{"13:47:59", "13:47", 4, "4"},
                                           TimeCase{"0:00:00", "0:00", 3, "0"},
                                           TimeCase{"9:59:59", "9:59", 3, "5"},
                                           TimeCase{"10:00:00", "10:00", 4, "0"},
                                           TimeCase{"23:59:59", "23:59", 4, "5"},
                                           // Other lengths have no clock text and no digit.
                                           TimeCase{"", "", std::nullopt, ""},
                                           TimeCase{"9:05", "", std::nullopt, ""},
                                           TimeCase{"100:00:00", "", std::nullopt, ""}));

struct DateCase
{
    int month, day, weekday;
    const char *text;
    std::size_t characters;
    friend std::ostream &operator<<(std::ostream &out, const DateCase &c)
    {
        return out << c.text;
    }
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
                         ::testing::Values(DateCase{7, 18, 7, "7月18日（土）", 8},
                                           DateCase{7, 19, 1, "7月19日（日）", 8},
                                           DateCase{7, 20, 2, "7月20日（月）", 8},
                                           DateCase{1, 5, 6, "1月5日（金）", 7},
                                           DateCase{12, 31, 3, "12月31日（火）", 9},
                                           DateCase{1, 1, 4, "1月1日（水）", 7}));

TEST(WeekdayCharacter, NamesEveryWeekdayFromSunday)
{
    const char *expected[] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int weekday = 1; weekday <= 7; ++weekday)
        EXPECT_EQ(weekdayCharacter(weekday), expected[weekday - 1]) << weekday;
    EXPECT_EQ(weekdayCharacter(0), "");
    EXPECT_EQ(weekdayCharacter(8), "");
}

TEST(CharacterCount, CountsCharactersNotBytes)
{
    EXPECT_EQ(characterCount("9:05:03"), 7u);
    EXPECT_EQ(characterCount("日（"), 2u);
    EXPECT_EQ(characterCount("ﾊﾞｰｼﾞｮﾝ情報"), 9u);
}

} // namespace
} // namespace mirutena::core
