#include "core/form1.h"

#include "core/form1_design.h"
#include "core/shown_names.h"
#include "core/texts.h"

namespace mirutena::core {

using enum ElementName;

Form1::Form1(const DesignPictures &pictures, TextMeasure measure, platform::Clock &clock,
    platform::RandomSource &random, WindowSystem &windowSystem)
    : elements_(form1Elements(pictures), std::move(measure))
    , clock_(clock)
    , random_(random)
    , windowSystem_(windowSystem)
{
    dateScratch_.reserve(32);
}

void Form1::Form_Load()
{
    random_.seed();
    lastTenDigit_ = tenMinuteDigit(platform::timeText(clock_.now()));
    ShuffleForecast();
    PickPortrait();
    blinkStep_ = 0;
}

void Form1::Timer1_Timer()
{
    // One reading serves the whole tick: reading anew for each step could
    // join the hours of one second to the minutes of the next, or the
    // month of one day to the day of the next.
    const platform::LocalTime now = clock_.now();

    const int frame = blinkStep_ == 2 ? 2 : 1;
    elements_.setPicture({ Image3, 0 }, elements_.at({ Image3, frame }).picture);
    elements_.setPicture({ Image4, 0 }, elements_.at({ Image4, frame }).picture);
    blinkStep_ = blinkStep_ == 2 ? std::int16_t { 0 } : static_cast<std::int16_t>(blinkStep_ + 1);

    // The texts follow the hour and minute, and the date; most ticks change
    // neither, and those leave the texts as they are.
    const bool sameMinute
        = lastReading_ && lastReading_->hour == now.hour && lastReading_->minute == now.minute;
    const bool sameDate = lastReading_ && lastReading_->month == now.month
        && lastReading_->day == now.day && lastReading_->weekday == now.weekday;
    lastReading_ = now;

    std::string time;
    if (!sameMinute) {
        time = platform::timeText(now);
        elements_.setText({ Label1, 0 }, clockText(time));
    }
    if (!sameDate) {
        writeDateText(dateScratch_, now.month, now.day, weekdayCharacter(now.weekday));
        elements_.setText({ Label2, 0 }, dateScratch_);
    }
    if (sameMinute)
        return;
    // A time text without a digit position leaves the forecast alone.
    const std::string digit = tenMinuteDigit(time);
    if (!digit.empty() && digit != lastTenDigit_) {
        lastTenDigit_ = digit;
        ShuffleForecast();
        PickPortrait();
    }
}

std::string Form1::description() const
{
    if (lastReading_)
        return windowDescription(elements_);
    const platform::LocalTime now = clock_.now();
    std::string date;
    writeDateText(date, now.month, now.day, weekdayCharacter(now.weekday));
    return clockText(platform::timeText(now)) + ' ' + date;
}

void Form1::ShuffleForecast()
{
    for (std::int16_t i = 0; i != 6; ++i) {
        const int k = static_cast<int>(random_.next() * 5);
        elements_.setPicture({ Image2, i }, elements_.at({ Image1, k }).picture);
    }
}

void Form1::PickPortrait()
{
    const int k = static_cast<int>(random_.next() * 6) + 1;
    elements_.setPicture({ Image5, 0 }, elements_.at({ Image5, k }).picture);
}

void Form1::image5_MouseDown(std::int16_t, std::int16_t button, std::int16_t, float, float)
{
    if (button == rightButton)
        windowSystem_.popupMenu();
}

void Form1::gver_Click()
{
    windowSystem_.showVersionDialog();
}

void Form1::goff_Click()
{
    windowSystem_.endProgram();
}

void Form1::mousePress(int x, int y, std::int16_t button, std::int16_t shift)
{
    const Element *target = elements_.topmostAt(x, y);
    if (target && handlesPress(*target))
        image5_MouseDown(static_cast<std::int16_t>(target->id.index), button, shift,
            static_cast<float>(x), static_cast<float>(y));
}

} // namespace mirutena::core
