// map_wait NAME COMMAND [ARG...]
//
// Starts COMMAND and polls the X server every millisecond until a viewable
// window of it appears: one whose _NET_WM_PID is the child's, or whose
// WM_CLASS names NAME. Prints "PID MILLISECONDS" (from just before the fork)
// and leaves the child running, its standard output on /dev/null so that a
// reader of ours sees the end of it. Exits 1 if no window shows within 30 s
// or the child ends first.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Target
{
    Display *display;
    Atom netWmPid;
    pid_t pid;
    std::string_view name;
};

bool ownedBy(const Target &target, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    bool owned = false;
    if (XGetWindowProperty(target.display, window, target.netWmPid, 0, 1, False, XA_CARDINAL, &type,
            &format, &count, &after, &data)
            == Success
        && data) {
        if (format == 32 && count == 1)
            owned = static_cast<pid_t>(*reinterpret_cast<unsigned long *>(data)) == target.pid;
        XFree(data);
    }
    if (owned)
        return true;
    XClassHint hint {};
    if (XGetClassHint(target.display, window, &hint)) {
        owned = (hint.res_name && target.name == hint.res_name)
            || (hint.res_class && target.name == hint.res_class);
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return owned;
}

bool viewable(Display *display, Window window)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Depth first: a window manager puts the client's window inside its frame.
bool findViewable(const Target &target, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(target.display, window, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = (ownedBy(target, children[i]) && viewable(target.display, children[i]))
            || findViewable(target, children[i]);
    if (children)
        XFree(children);
    return found;
}

// A window that goes away between the query and the look at it is no error.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: map_wait NAME COMMAND [ARG...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "map_wait: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(display));
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }
    const Target target { display, XInternAtom(display, "_NET_WM_PID", False), pid, argv[1] };
    while (Clock::now() - start < std::chrono::seconds { 30 }) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "map_wait: %s ended before showing a window\n", argv[2]);
            return 1;
        }
        if (findViewable(target, DefaultRootWindow(display))) {
            const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start);
            std::printf("%d %.1f\n", static_cast<int>(pid), elapsed.count());
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds { 1 });
    }
    std::fprintf(stderr, "map_wait: no viewable window of %s within 30 s\n", argv[2]);
    return 1;
}
