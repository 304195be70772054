#include "qt/session_bus.h"

#include <QGuiApplication>
#include <QtGui/private/qspiaccessiblebridge_p.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace mirutena::qt {

namespace {

using Clock = std::chrono::steady_clock;

// A bus answers its first line within milliseconds. Both buses asked in
// turn leave the window drawn within a second.
constexpr std::chrono::milliseconds patience { 400 };

// A D-Bus address value with its %xx escapes undone.
std::string unescaped(std::string_view value)
{
    std::string plain;
    for (std::size_t i = 0; i < value.size(); ++i) {
        unsigned char byte = 0;
        if (value[i] == '%' && i + 2 < value.size()
            && std::from_chars(value.data() + i + 1, value.data() + i + 3, byte, 16).ptr
                == value.data() + i + 3) {
            plain += static_cast<char>(byte);
            i += 2;
        } else {
            plain += value[i];
        }
    }
    return plain;
}

// The socket address of "unix:path=..." or "unix:abstract=...", if it is one.
std::optional<sockaddr_un> unixAddress(std::string_view entry)
{
    if (!entry.starts_with("unix:"))
        return std::nullopt;
    for (const auto part : std::views::split(entry.substr(5), ',')) {
        const std::string_view pair(part.begin(), part.end());
        const bool abstract = pair.starts_with("abstract=");
        if (!abstract && !pair.starts_with("path="))
            continue;
        const std::string path = unescaped(pair.substr(pair.find('=') + 1));
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // An abstract name starts with a zero byte.
        const std::size_t at = abstract ? 1 : 0;
        if (path.size() + at >= sizeof address.sun_path)
            return std::nullopt;
        path.copy(address.sun_path + at, path.size());
        return address;
    }
    return std::nullopt;
}

enum class Answer { Yes, Silent, Unreachable, Unknown };

// Whether the server on the connected socket sends anything back to a
// first line of authentication before the deadline (max: however long it
// takes).
Answer firstReply(int socket, Clock::time_point deadline)
{
    // The zero byte that opens every connection, and a request for the
    // mechanisms, which every server answers with a list.
    static constexpr char request[] = "\0AUTH\r\n";
    if (::send(socket, request, sizeof request - 1, MSG_NOSIGNAL) != sizeof request - 1)
        return errno == EAGAIN ? Answer::Silent : Answer::Unreachable;
    int timeout = -1;
    if (deadline != Clock::time_point::max()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        timeout = static_cast<int>(
            std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 1 << 30));
    }
    pollfd reply { socket, POLLIN, 0 };
    if (::poll(&reply, 1, timeout) != 1)
        return Answer::Silent;
    char byte = 0;
    return ::recv(socket, &byte, 1, 0) == 1 ? Answer::Yes : Answer::Unreachable;
}

Answer answers(const sockaddr_un &address, Clock::time_point deadline)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return Answer::Unknown;
    const std::size_t name = address.sun_path[0]
        ? std::char_traits<char>::length(address.sun_path)
        : 1 + std::char_traits<char>::length(address.sun_path + 1);
    Answer answer = Answer::Unreachable;
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address),
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name))
        == 0)
        answer = firstReply(socket, deadline);
    else if (errno == EAGAIN)
        answer = Answer::Silent; // a server that takes no more connections
    ::close(socket);
    return answer;
}

// As libdbus tries them: the first address of the list that takes the
// connection is the bus. Other transports go untried.
Answer busAnswers(std::string_view addresses, Clock::time_point deadline)
{
    for (const auto part : std::views::split(addresses, ';')) {
        const std::optional<sockaddr_un> address
            = unixAddress(std::string_view(part.begin(), part.end()));
        if (!address)
            return Answer::Unknown;
        if (const Answer answer = answers(*address, deadline); answer != Answer::Unreachable)
            return answer;
    }
    return Answer::Unreachable;
}

// The accessibility bus's address that the bus launcher leaves on the X
// root window, or "".
std::string displayAccessibilityBus()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    std::string address;
    if (!xcb_connection_has_error(connection)) {
        static constexpr std::string_view name = "AT_SPI_BUS";
        const auto atom = std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)>(
            xcb_intern_atom_reply(connection,
                xcb_intern_atom(
                    connection, 1, static_cast<std::uint16_t>(name.size()), name.data()),
                nullptr),
            std::free);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        if (atom && atom->atom != XCB_ATOM_NONE) {
            const auto property = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>(
                xcb_get_property_reply(connection,
                    xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_STRING, 0, 1024),
                    nullptr),
                std::free);
            if (property)
                address.assign(static_cast<const char *>(xcb_get_property_value(property.get())),
                    static_cast<std::size_t>(xcb_get_property_value_length(property.get())));
        }
    }
    xcb_disconnect(connection);
    return address;
}

} // namespace

LateBridge routeAroundSilentSessionBus()
{
    const char *session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!session || !*session || busAnswers(session, Clock::now() + patience) != Answer::Silent)
        return {};
    // Given the display's accessibility bus as its session bus, the bridge
    // asks that bus what it would ask the session bus, and connects to it
    // once more as the bus the display names: nothing waits on the silent one.
    const std::string display = displayAccessibilityBus();
    const bool reached
        = !display.empty() && busAnswers(display, Clock::now() + patience) == Answer::Yes;
    LateBridge late { reached ? session : "" };
    // An address of no transport libdbus knows fails at once.
    setenv("DBUS_SESSION_BUS_ADDRESS", reached ? display.c_str() : "disabled:", 1);
    std::fprintf(stderr, "mirutena: the session bus did not answer within %lld ms; %s\n",
        static_cast<long long>(patience.count()),
        reached ? "screen readers find the window once it does"
                : "going on without it, out of screen readers' reach");
    return late;
}

void joinWhenSessionBusAnswers(const LateBridge &late)
{
    if (late.sessionBus.empty())
        return;
    // Left to wait for as long as the bus stays silent; the program may end
    // meanwhile.
    std::thread([address = late.sessionBus] {
        if (busAnswers(address, Clock::time_point::max()) != Answer::Yes)
            return;
        // Qt's bridge has connected to the display's bus already, but told
        // itself so before it listened.
        QMetaObject::invokeMethod(qApp, [] {
            if (QSpiAccessibleBridge *bridge = QSpiAccessibleBridge::instance())
                bridge->enabledChanged(true);
        });
    }).detach();
}

} // namespace mirutena::qt
