/*
 * Serves lines from a file descriptor while keeping a one-shot timer going. nextLine() is the
 * event loop: it hands out buffered lines first, then polls for input with the time left on the
 * timer as its timeout. The timer's callback therefore runs only inside nextLine(), on the
 * caller's thread.
 */
#include "headless/console.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace mirutena::headless {

Console::Console(int input, std::FILE *output)
    : input_(input)
    , output_(output)
{
}

void Console::armTimer(std::chrono::milliseconds delay)
{
    due_ = std::chrono::steady_clock::now() + delay;
}

std::optional<std::string> Console::nextLine()
{
    for (;;) {
        if (const std::size_t end = read_.find('\n'); end != std::string::npos) {
            std::string line = read_.substr(0, end);
            read_.erase(0, end + 1);
            return line;
        }
        if (ended_) {
            if (read_.empty())
                return std::nullopt;
            // A last line without a line end is still handed out; the next call then finds the
            // buffer empty and returns none.
            return std::exchange(read_, {});
        }
        int timeout = -1;
        if (due_) {
            // Rounded up, as 0.4 ms cut to 0 would fire the timer early.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                *due_ - std::chrono::steady_clock::now());
            // A timer already overdue must give 0, because poll takes a negative timeout as
            // waiting for ever.
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        pollfd watched { input_, POLLIN, 0 };
        const int ready = poll(&watched, 1, timeout);
        if (ready > 0) {
            ended_ = !readMore();
        } else if (ready == 0) {
            // Cleared before the call, so that a timer armed by the callback is kept.
            due_.reset();
            if (fire_)
                fire_();
        } else if (errno != EINTR) {
            ended_ = true;
        }
    }
}

bool Console::readMore()
{
    std::array<char, 4096> buffer;
    const ssize_t count = read(input_, buffer.data(), buffer.size());
    // An interrupted read is not the end of the input; any other error is treated as one.
    if (count < 0)
        return errno == EINTR;
    if (count == 0)
        return false;
    read_.append(buffer.data(), static_cast<std::size_t>(count));
    return true;
}

void Console::say(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), output_);
    std::fputc('\n', output_);
    std::fflush(output_);
}

} // namespace mirutena::headless
