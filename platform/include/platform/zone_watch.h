#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace mirutena::platform {

// Notices a change of the system's time zone, so that clock readings need
// not look at the zone file each time. It watches, with inotify, every link
// from the zone file to the zone data (each one's folder, for that one name:
// tools replace links by renaming new ones over them), the zone data itself,
// and the mount table, since a file or a folder may be mounted over one of
// them. Where that cannot be had, it says so once on stderr and re-reads the
// zone whenever the minute of the reading turns. POSIX (Linux) only: on
// Windows the clock asks the system for local time directly.
class ZoneWatch
{
public:
    // Arms the watch, then reads the zone rules, so that no change falls
    // between the two.
    explicit ZoneWatch(std::string zoneFile = "/etc/localtime");
    ~ZoneWatch();
    ZoneWatch(const ZoneWatch &) = delete;
    ZoneWatch &operator=(const ZoneWatch &) = delete;

    // One look, without waiting, at what has changed since the last call: if
    // the zone may have changed, watches it anew (it may be other files now)
    // and re-reads the zone rules, for this reading's conversion. True when
    // it re-read them.
    bool refresh(std::chrono::sys_seconds reading);

private:
    void arm();
    bool takeNotices();
    using Names = std::set<std::string, std::less<>>;
    bool watchName(const std::filesystem::path &path, std::map<int, Names> &armed);
    void watchMinutely(const char *what, int error);

    std::string zoneFile_;
    int epoll_ = -1;
    int inotify_ = -1;
    int mounts_ = -1;
    // Every inotify watch, with the names in its folder that matter; none
    // for the zone data, whose every notice matters.
    std::map<int, Names> watches_;
    bool minutely_ = false;
    bool saidMinutely_ = false;
    std::chrono::sys_time<std::chrono::minutes> lastMinute_ {};
};

} // namespace mirutena::platform
