#include "platform/zone_watch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <span>
#include <vector>

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace mirutena::platform {

namespace {

namespace fs = std::filesystem;

// A name in a folder made, removed or renamed, as timedatectl and
// dpkg-reconfigure replace the link; the folder itself moved, removed or
// covered.
constexpr std::uint32_t folderEvents = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// The zone data rewritten in place. Added to a watch's mask, never set as
// it: the zone data may be a folder that is watched for its names too.
constexpr std::uint32_t dataEvents
    = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr std::size_t maxLinks = 40; // as the kernel follows

void closeIfOpen(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// Without "." and ".." parts or a trailing separator, so that the last part
// is the file's name and the rest its folder.
fs::path normalised(const fs::path &path)
{
    fs::path plain = path.lexically_normal();
    return plain.has_filename() || plain == plain.root_path() ? plain : plain.parent_path();
}

// The zone file, each link it leads through and the zone data last.
std::vector<fs::path> chainOf(const fs::path &zoneFile)
{
    std::error_code error;
    std::vector<fs::path> chain { normalised(fs::absolute(zoneFile, error)) };
    while (chain.size() <= maxLinks && fs::is_symlink(chain.back(), error)) {
        const fs::path target = fs::read_symlink(chain.back(), error);
        if (error)
            break;
        chain.push_back(normalised(chain.back().parent_path() / target));
    }
    return chain;
}

} // namespace

ZoneWatch::ZoneWatch(std::string zoneFile)
    : zoneFile_(std::move(zoneFile))
{
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll_ < 0)
        watchMinutely("epoll", errno);
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0)
        watchMinutely("inotify", errno);
    // The mount table signals a change as an exceptional condition, which
    // a look at it takes.
    mounts_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (mounts_ < 0)
        watchMinutely("/proc/self/mountinfo", errno);
    const auto wakeOn = [this](int fd, std::uint32_t events) {
        epoll_event ready { .events = events, .data = { .fd = fd } };
        if (fd >= 0 && epoll_ >= 0)
            ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ready);
    };
    wakeOn(inotify_, EPOLLIN);
    wakeOn(mounts_, EPOLLPRI);
    // In seconds, as the clock reads it: system_clock's nanoseconds run out in 2262.
    lastMinute_ = std::chrono::floor<std::chrono::minutes>(
        std::chrono::sys_seconds { std::chrono::seconds { std::time(nullptr) } });
    arm();
    ::tzset();
}

ZoneWatch::~ZoneWatch()
{
    closeIfOpen(mounts_);
    closeIfOpen(inotify_);
    closeIfOpen(epoll_);
}

void ZoneWatch::watchMinutely(const char *what, int error)
{
    minutely_ = true;
    if (saidMinutely_)
        return;
    saidMinutely_ = true;
    std::fprintf(stderr,
        "mirutena: cannot watch the time zone (%s: %s); reading it once a minute\n", what,
        std::strerror(error));
}

// Watches the folder the path is in for the path's name; where that folder
// is missing, the nearest one above it that exists, for the name of the
// next folder down, so that the watch notices the path being made.
bool ZoneWatch::watchName(const std::filesystem::path &path, std::map<int, Names> &armed)
{
    for (fs::path name = path; name != name.root_path(); name = name.parent_path()) {
        const fs::path folder = name.parent_path();
        const int watch = ::inotify_add_watch(inotify_, folder.c_str(), folderEvents | IN_MASK_ADD);
        if (watch >= 0) {
            armed[watch].insert(name.filename().string());
            return true;
        }
        if (const int error = errno; error != ENOENT && error != ENOTDIR) {
            watchMinutely(folder.c_str(), error);
            return false;
        }
    }
    return true;
}

// Watches the chain as it is now, then drops the watches it no longer
// needs; a folder that is also the zone data keeps its one watch.
void ZoneWatch::arm()
{
    if (inotify_ < 0)
        return;
    minutely_ = mounts_ < 0 || epoll_ < 0;
    std::map<int, Names> armed;
    const std::vector<fs::path> chain = chainOf(zoneFile_);
    for (const fs::path &link : chain) {
        if (!watchName(link, armed))
            break;
    }
    const int data = ::inotify_add_watch(inotify_, chain.back().c_str(), dataEvents | IN_MASK_ADD);
    if (data >= 0)
        armed[data];
    else if (const int error = errno; error != ENOENT && error != ENOTDIR)
        watchMinutely(chain.back().c_str(), error);
    for (const auto &[watch, names] : watches_) {
        if (!armed.contains(watch))
            ::inotify_rm_watch(inotify_, watch);
    }
    watches_ = std::move(armed);
}

// Reads every pending notice; true if one of them is about a watched name,
// the zone data or a watched folder itself (moved, removed, unmounted).
bool ZoneWatch::takeNotices()
{
    bool matters = false;
    alignas(inotify_event) std::array<char, 4096> notices {};
    for (ssize_t length; (length = ::read(inotify_, notices.data(), notices.size())) > 0;) {
        for (ssize_t at = 0; at < length;) {
            const auto *notice = reinterpret_cast<const inotify_event *>(notices.data() + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
            if (notice->mask & IN_Q_OVERFLOW) {
                matters = true;
                continue;
            }
            const auto watch = watches_.find(notice->wd);
            if (watch != watches_.end())
                matters = matters || notice->len == 0 || watch->second.contains(notice->name);
        }
    }
    return matters;
}

bool ZoneWatch::refresh(std::chrono::sys_seconds reading)
{
    bool changed = false;
    if (epoll_ >= 0) {
        std::array<epoll_event, 2> ready {};
        const int count = ::epoll_wait(epoll_, ready.data(), static_cast<int>(ready.size()), 0);
        for (const epoll_event &event :
            std::span(ready).first(static_cast<std::size_t>(std::max(count, 0)))) {
            const bool notice = event.data.fd == mounts_ || takeNotices();
            changed = changed || notice;
        }
    }
    if (minutely_) {
        const auto minute = std::chrono::floor<std::chrono::minutes>(reading);
        changed = changed || minute != lastMinute_;
        lastMinute_ = minute;
    }
    if (!changed)
        return false;
    arm();
    // What arming itself queued (the dropped watches' last notices), or a
    // change made meanwhile, which the re-reading below sees anyway.
    if (inotify_ >= 0)
        takeNotices();
    ::tzset();
    return true;
}

} // namespace mirutena::platform
