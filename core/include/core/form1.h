#pragma once

#include "core/elements.h"
#include "core/window_system.h"
#include "platform/local_time.h"
#include "platform/random_source.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mirutena::core {

// The button and shift codes of a press, as image5_MouseDown takes them;
// each front end maps its window system's onto these.
inline constexpr std::int16_t leftButton = 1;
inline constexpr std::int16_t rightButton = 2;
inline constexpr std::int16_t middleButton = 4;
inline constexpr std::int16_t shiftHeld = 1;
inline constexpr std::int16_t ctrlHeld = 2;
inline constexpr std::int16_t altHeld = 4;

// The behaviour of the main window: its state, start-up, the one-second
// tick and the commands. It works on its element table alone, so it runs
// and can be observed without any window being drawn.
class Form1
{
public:
    Form1(const DesignPictures &pictures, TextMeasure measure, platform::Clock &clock,
        platform::RandomSource &random, WindowSystem &windowSystem);

    void Form_Load();
    void goff_Click();
    void gver_Click();
    void image5_MouseDown(
        std::int16_t index, std::int16_t button, std::int16_t shift, float x, float y);
    void Timer1_Timer();

    // Routes a press at a client-area pixel to the topmost element there;
    // only the portraits handle it, and nothing is passed on.
    void mousePress(int x, int y, std::int16_t button, std::int16_t shift);

    // The window's description: the clock and the date as the labels show
    // them, or, before the first tick has filled them, as a fresh reading
    // shows them, for a reader that meets the window at its start.
    std::string description() const;

    ElementTable &elements() { return elements_; }
    const ElementTable &elements() const { return elements_; }
    const std::string &lastTenDigit() const { return lastTenDigit_; }
    std::int16_t blinkStep() const { return blinkStep_; }

private:
    void ShuffleForecast();
    void PickPortrait();

    ElementTable elements_;
    platform::Clock &clock_;
    platform::RandomSource &random_;
    WindowSystem &windowSystem_;

    std::optional<platform::LocalTime> lastReading_; // the last tick's
    std::string dateScratch_; // the tick's date text, kept to reuse its storage
    std::string lastTenDigit_;
    std::int16_t blinkStep_ = 0;
};

} // namespace mirutena::core
