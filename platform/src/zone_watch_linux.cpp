#include "platform/zone_watch.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace mirutena::platform {

namespace {

// The link itself replaced, made or removed, as timedatectl and
// dpkg-reconfigure do, or the zone data it points to rewritten in place.
constexpr std::uint32_t folderEvents = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM;
constexpr std::uint32_t fileEvents
    = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

void closeIfOpen(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

} // namespace

ZoneWatch::ZoneWatch(std::string zoneFile)
    : zoneFile_(std::move(zoneFile))
{
    if (std::getenv("TZ"))
        return;
    const std::size_t slash = zoneFile_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : zoneFile_.substr(0, slash + 1);
    zoneName_ = zoneFile_.substr(slash == std::string::npos ? 0 : slash + 1);

    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    // The mount table signals a change as an exceptional condition.
    mounts_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (inotify_ < 0 || epoll_ < 0
        || ::inotify_add_watch(inotify_, folder.c_str(), folderEvents | IN_ONLYDIR) < 0) {
        closeIfOpen(mounts_);
        closeIfOpen(epoll_);
        closeIfOpen(inotify_);
        mounts_ = epoll_ = inotify_ = -1;
        return;
    }
    epoll_event readable { .events = EPOLLIN, .data = { .fd = inotify_ } };
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, inotify_, &readable);
    if (mounts_ >= 0) {
        epoll_event changedTable { .events = EPOLLPRI, .data = { .fd = mounts_ } };
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, mounts_, &changedTable);
    }
    watchFile();
    ::tzset();
}

ZoneWatch::~ZoneWatch()
{
    closeIfOpen(mounts_);
    closeIfOpen(epoll_);
    closeIfOpen(inotify_);
}

void ZoneWatch::watchFile()
{
    // Follows the link: the zone data is watched, whichever file it is now.
    const int watch = ::inotify_add_watch(inotify_, zoneFile_.c_str(), fileEvents);
    if (fileWatch_ >= 0 && watch != fileWatch_)
        ::inotify_rm_watch(inotify_, fileWatch_);
    fileWatch_ = watch;
}

void ZoneWatch::refresh()
{
    if (epoll_ < 0)
        return;
    // Watching anew first: dropping the old file's watch is a notice too.
    watchFile();
    std::array<epoll_event, 2> ready {};
    ::epoll_wait(epoll_, ready.data(), static_cast<int>(ready.size()), 0);
    alignas(inotify_event) std::array<char, 4096> notices {};
    while (::read(inotify_, notices.data(), notices.size()) > 0) { }
    ::tzset();
}

} // namespace mirutena::platform
