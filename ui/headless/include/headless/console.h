#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mirutena::headless {

// The window system of the headless front end: lines read from a file
// descriptor (a user's or a test's commands and answers), lines said on a
// stream, and one one-shot timer on the real clock that fires while a line
// is awaited, at any depth: inside a menu or a dialog too.
class Console
{
public:
    Console(int input, std::FILE *output);

    // What runs when the timer fires; it may arm the timer again.
    void onTimer(std::function<void()> fire) { fire_ = std::move(fire); }
    void armTimer(std::chrono::milliseconds delay);

    // The next line without its end, once it has come; none at the end of
    // the input. The timer fires meanwhile.
    std::optional<std::string> nextLine();
    void say(std::string_view line);

private:
    // Reads what has come; false at the end of the input.
    bool readMore();

    int input_;
    std::FILE *output_;
    std::string read_;
    bool ended_ = false;
    std::optional<std::chrono::steady_clock::time_point> due_;
    std::function<void()> fire_;
};

} // namespace mirutena::headless
