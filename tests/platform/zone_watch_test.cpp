#include "platform/zone_watch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <poll.h>

namespace mirutena::platform {
namespace {

namespace fs = std::filesystem;

bool readableWithin(int fd, int milliseconds)
{
    pollfd wait { .fd = fd, .events = POLLIN, .revents = 0 };
    return ::poll(&wait, 1, milliseconds) == 1 && (wait.revents & POLLIN);
}

// A folder of its own holding a zone link, as /etc holds localtime.
class ZoneWatchTest : public ::testing::Test
{
protected:
    ZoneWatchTest()
    {
        ::unsetenv("TZ");
        folder = fs::temp_directory_path() / ("zone_watch_test." + std::to_string(::getpid()));
        fs::create_directories(folder);
        std::ofstream(folder / "zone_a") << "a";
        std::ofstream(folder / "zone_b") << "b";
        fs::create_symlink("zone_a", link());
    }
    ~ZoneWatchTest() override { fs::remove_all(folder); }

    fs::path link() const { return folder / "localtime"; }

    fs::path folder;
};

TEST_F(ZoneWatchTest, WakesWhenTheLinkIsReplacedAndNotBefore)
{
    ZoneWatch watch(link());
    ASSERT_GE(watch.fd(), 0);
    EXPECT_FALSE(readableWithin(watch.fd(), 0));

    // As timedatectl does: a new link renamed over the old one.
    fs::create_symlink("zone_b", folder / "localtime.new");
    fs::rename(folder / "localtime.new", link());
    ASSERT_TRUE(readableWithin(watch.fd(), 1000));
    watch.refresh();
    EXPECT_FALSE(readableWithin(watch.fd(), 0)) << "the notice was taken";

    // The new target is watched now, the old one no longer.
    std::ofstream(folder / "zone_a") << "rewritten";
    EXPECT_FALSE(readableWithin(watch.fd(), 50));
    std::ofstream(folder / "zone_b") << "rewritten";
    EXPECT_TRUE(readableWithin(watch.fd(), 1000));
}

TEST_F(ZoneWatchTest, WakesWhenTheLinkAppearsAfterBeingRemoved)
{
    ZoneWatch watch(link());
    fs::remove(link());
    ASSERT_TRUE(readableWithin(watch.fd(), 1000));
    watch.refresh();
    EXPECT_FALSE(readableWithin(watch.fd(), 0));
    fs::create_symlink("zone_b", link());
    EXPECT_TRUE(readableWithin(watch.fd(), 1000));
}

TEST_F(ZoneWatchTest, WatchesNothingWhileTzIsSet)
{
    ::setenv("TZ", "UTC", 1);
    ZoneWatch watch(link());
    EXPECT_EQ(watch.fd(), -1);
    watch.refresh(); // harmless
}

} // namespace
} // namespace mirutena::platform
