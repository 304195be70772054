// Its own executable: it moves itself into a private mount namespace and
// mounts zone files over /etc/localtime there, which only root may do.
#include "platform/local_time.h"
#include "platform/random_source.h"
#include "qt/form1_window.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using mirutena::core::ElementName;

// Fixed offsets, so that the hour to expect follows from UTC alone. The
// names count westward: Etc/GMT-9 is nine hours ahead.
struct Zone
{
    const char *file;
    int hoursAhead;
};
constexpr Zone tokyo { "/usr/share/zoneinfo/Etc/GMT-9", 9 };
constexpr Zone newYork { "/usr/share/zoneinfo/Etc/GMT+5", -5 };

int hourIn(const Zone &zone)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc {};
    ::gmtime_r(&now, &utc);
    return (utc.tm_hour + zone.hoursAhead + 24) % 24;
}

int shownHour(const mirutena::qt::Form1Window &window)
{
    const std::string &text = window.gadget().elements().at({ ElementName::Label1, 0 }).text;
    return text.empty() ? -1 : std::atoi(text.c_str());
}

void mountOverLocaltime(const Zone &zone)
{
    ASSERT_EQ(::mount(zone.file, "/etc/localtime", nullptr, MS_BIND, nullptr), 0)
        << zone.file << ": " << std::strerror(errno);
}

// Waits, for at most `limit` milliseconds, until the window shows the hour
// of the zone; returns how long that took, or -1.
qint64 millisecondsUntilShown(const mirutena::qt::Form1Window &window, const Zone &zone, int limit)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() <= limit) {
        if (shownHour(window) == hourIn(zone))
            return waited.elapsed();
        QTest::qWait(10);
    }
    return -1;
}

TEST(ZoneChange, TheShownTimeFollowsAZoneFileMountedOverTheSystemOne)
{
    ::unsetenv("TZ");
    if (::access(tokyo.file, R_OK) != 0 || ::access(newYork.file, R_OK) != 0)
        GTEST_FAIL() << "the zone files of tzdata are missing";
    if (::unshare(CLONE_NEWNS) != 0)
        GTEST_SKIP() << "no private mount namespace (needs root): " << std::strerror(errno);
    // Nothing mounted here may reach the system's own namespace. Where / is
    // not a mount point (a chroot, some containers) that cannot be had.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "the mounts could not be made private: " << std::strerror(errno);
    mountOverLocaltime(tokyo);

    mirutena::platform::SystemClock clock;
    mirutena::platform::SystemRandom random;
    mirutena::qt::Form1Window window(clock, random);
    window.show();
    ASSERT_GE(millisecondsUntilShown(window, tokyo, 2500), 0) << "the zone at start";

    // Fourteen hours apart: the hour tells the zones apart at any time.
    mountOverLocaltime(newYork);
    const qint64 took = millisecondsUntilShown(window, newYork, 1500);
    EXPECT_GE(took, 0) << "still showing hour " << shownHour(window) << " after 1.5 s";
}

} // namespace
