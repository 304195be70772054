#include "qt/display_check.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include <wayland-client-core.h>
#include <xcb/xcb.h>

namespace mirutena::qt {

namespace {

std::string variable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// What keeps the X display from being opened; empty if it opens.
std::string xProblem()
{
    const std::string name = variable("DISPLAY");
    if (name.empty())
        return "DISPLAY is not set";
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    return failed ? "cannot open the X display \"" + name + "\"" : "";
}

void quiet(const char *, va_list) { }

// The client library's own way, for Qt's connection made later.
void toStderr(const char *format, va_list arguments)
{
    std::vfprintf(stderr, format, arguments);
}

// The same for the Wayland display, found as the client library finds it.
std::string waylandProblem()
{
    // A socket handed over by the compositor can be taken only once: Qt's.
    if (!variable("WAYLAND_SOCKET").empty())
        return "";
    // The library's own complaints would make a second line.
    wl_log_set_handler_client(quiet);
    wl_display *display = wl_display_connect(nullptr);
    wl_log_set_handler_client(toStderr);
    if (display) {
        wl_display_disconnect(display);
        return "";
    }
    const std::string name = variable("WAYLAND_DISPLAY");
    return "cannot connect to the Wayland display \"" + (name.empty() ? "wayland-0" : name) + "\"";
}

} // namespace

bool displayReachable()
{
    // Qt tries the platforms of the list in turn, each "name" or "name:options".
    std::string platforms = variable("QT_QPA_PLATFORM");
    const bool chosen = !platforms.empty();
    if (!chosen) {
        if (variable("DISPLAY").empty() && variable("WAYLAND_DISPLAY").empty()) {
            std::fputs(
                "mirutena: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n", stderr);
            return false;
        }
        platforms = variable("WAYLAND_DISPLAY").empty() ? "xcb" : "wayland;xcb";
    }
    std::vector<std::string> problems;
    for (const auto part : std::views::split(platforms, ';')) {
        const std::string_view entry(part.begin(), part.end());
        const std::string_view name = entry.substr(0, entry.find(':'));
        std::string problem;
        if (name == "xcb")
            problem = xProblem();
        else if (name.starts_with("wayland"))
            problem = waylandProblem();
        if (problem.empty())
            return true;
        problems.push_back(problem);
    }
    std::string line = "mirutena: no display: " + problems.front();
    for (size_t i = 1; i < problems.size(); ++i)
        line += ", and " + problems[i];
    std::fprintf(stderr, "%s\n", line.c_str());
    return false;
}

} // namespace mirutena::qt
