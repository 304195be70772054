#include "qt/display_check.h"

#include <cstdio>
#include <cstdlib>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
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

// Whether a compositor takes connections on the socket, found as the client
// library finds it: a plain connection is all that tells, and it spares the
// program that library where it runs on X11.
bool waylandListening(const std::string &name)
{
    std::string path = name;
    if (!name.starts_with('/')) {
        const std::string runtime = variable("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return false;
        path = runtime + '/' + name;
    }
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool connected
        = ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(socket);
    return connected;
}

// The same for the Wayland display.
std::string waylandProblem()
{
    // A socket handed over by the compositor can be taken only once: Qt's.
    if (!variable("WAYLAND_SOCKET").empty())
        return "";
    std::string name = variable("WAYLAND_DISPLAY");
    if (name.empty())
        name = "wayland-0";
    return waylandListening(name) ? "" : "cannot connect to the Wayland display \"" + name + "\"";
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
