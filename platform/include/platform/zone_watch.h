#pragma once

#include <string>

namespace mirutena::platform {

// Notices a change of the system's time zone while TZ is unset, so that
// clock readings need not look at the zone file each time: an inotify watch
// on the zone file and on its folder, where tools replace the link, and the
// mount table, since a file may be mounted over it. The event loop waits
// for fd() to become readable and then calls refresh(). With TZ set the
// zone is TZ's and nothing is watched. POSIX (Linux) only: on Windows the
// clock asks the system for local time directly.
class ZoneWatch
{
public:
    // Arms the watch, then reads the zone rules, so that no change falls
    // between the two.
    explicit ZoneWatch(std::string zoneFile = "/etc/localtime");
    ~ZoneWatch();
    ZoneWatch(const ZoneWatch &) = delete;
    ZoneWatch &operator=(const ZoneWatch &) = delete;

    // Readable once the zone may have changed; -1 when nothing is watched.
    int fd() const { return epoll_; }

    // Takes what is pending, watches the zone file anew (it may be another
    // file now) and re-reads the zone rules, for the next clock reading.
    // For when fd() has been readable; a change of the mount table leaves
    // nothing to read behind, so the wakeup itself is the notice.
    void refresh();

private:
    void watchFile();

    std::string zoneFile_;
    std::string zoneName_; // the file's name within its folder
    int epoll_ = -1;
    int inotify_ = -1;
    int mounts_ = -1;
    int fileWatch_ = -1;
};

} // namespace mirutena::platform
