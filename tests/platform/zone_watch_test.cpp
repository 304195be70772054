// Each row runs in a child process of its own: some rows move into a
// private mount namespace, or a user namespace with no inotify to be had,
// and each row's stderr is its own to read.
#include "platform/zone_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mirutena::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// A tree standing for the system's folders:
//   etc/localtime -> ../zoneinfo/zone_a    the zone file, a relative link
//   zoneinfo/zone_a, zoneinfo/zone_b       zone data
//   var/tz/current -> zoneinfo/zone_a      a link a chain may lead through
//   staging/                               another folder
struct Tree
{
    fs::path root;
    fs::path operator/(const char *part) const { return root / part; }
};

using Act = std::function<void(const Tree &)>; // paths within the tree

Act linked(const char *link, const char *target)
{
    return [=](const Tree &t) { fs::create_symlink(t / target, t / link); };
}

void replaceLink(const fs::path &link, const fs::path &target)
{
    fs::path made = link;
    made += ".new";
    fs::create_symlink(target, made);
    fs::rename(made, link);
}

// As timedatectl replaces a link: a new one made beside it, renamed over it.
Act relinked(const char *link, const char *target)
{
    return [=](const Tree &t) { replaceLink(t / link, t / target); };
}

// The same, with the target written from the link's folder ("../zoneinfo/zone_a").
Act relinkedRelatively(const char *link, const char *target)
{
    return [=](const Tree &t) {
        replaceLink(t / link, (t / target).lexically_relative((t / link).parent_path()));
    };
}

Act renamed(const char *from, const char *to)
{
    return [=](const Tree &t) { fs::rename(t / from, t / to); };
}

Act removed(const char *path)
{
    return [=](const Tree &t) { fs::remove(t / path); };
}

Act written(const char *file)
{
    return [=](const Tree &t) { std::ofstream(t / file) << "written"; };
}

Act madeFolder(const char *folder)
{
    return [=](const Tree &t) { fs::create_directory(t / folder); };
}

Act mounted(const char *folder)
{
    return [=](const Tree &t) {
        if (::mount("tmpfs", (t / folder).c_str(), "tmpfs", 0, nullptr) != 0)
            throw std::runtime_error(
                std::string("mount on ") + folder + ": " + std::strerror(errno));
    };
}

enum class Needs { nothing, mountNamespace, noInotifyInstance, noInotifyWatch };

struct Step
{
    const char *what;
    Act act; // empty: nothing changes
    bool rereads;
    milliseconds at {}; // the reading's time, from a whole minute
};

struct WatchCase
{
    const char *name;
    Needs needs;
    std::vector<Step> steps;
    const char *saysOnStderr = nullptr; // what its one line says, if any
};

void PrintTo(const WatchCase &row, std::ostream *out)
{
    *out << row.name;
}

bool writeFile(const char *path, const std::string &text)
{
    std::ofstream file(path);
    return static_cast<bool>(file << text << std::flush);
}

// Root in a user namespace of its own (with a mount namespace where asked),
// whose limits this process may set.
std::string enterUserNamespace(int alsoNew)
{
    const std::string uid = std::to_string(::geteuid());
    const std::string gid = std::to_string(::getegid());
    if (::unshare(CLONE_NEWUSER | alsoNew) != 0)
        return std::string("no user namespace: ") + std::strerror(errno);
    if (!writeFile("/proc/self/setgroups", "deny")
        || !writeFile("/proc/self/uid_map", "0 " + uid + " 1")
        || !writeFile("/proc/self/gid_map", "0 " + gid + " 1"))
        return "the user namespace's ids could not be mapped";
    return "";
}

// Empty once in the namespaces the row needs, else why not.
std::string enterNamespaces(Needs needs)
{
    std::string why;
    switch (needs) {
    case Needs::nothing:
        return "";
    case Needs::mountNamespace:
        // Root may have a mount namespace as it is; others through a user one.
        if (::unshare(CLONE_NEWNS) != 0)
            why = enterUserNamespace(CLONE_NEWNS);
        break;
    case Needs::noInotifyInstance:
    case Needs::noInotifyWatch:
        why = enterUserNamespace(CLONE_NEWNS);
        if (why.empty()
            && !writeFile(needs == Needs::noInotifyInstance ? "/proc/sys/user/max_inotify_instances"
                                                            : "/proc/sys/user/max_inotify_watches",
                "0"))
            why = "the user namespace's inotify limits could not be set";
        break;
    }
    // Nothing mounted here may reach the system's own namespace.
    if (why.empty() && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        why = std::string("the mounts could not be made private: ") + std::strerror(errno);
    return why;
}

std::string readAll(int fd)
{
    std::string text;
    char part[4096];
    for (ssize_t length; (length = ::read(fd, part, sizeof part)) > 0;)
        text.append(part, static_cast<std::size_t>(length));
    return text;
}

// What the child reports: 'S' and why it skipped, 'E' and what failed, or
// 'R', a '0' or '1' for each step, a newline and what it said on stderr.
std::string runRow(const WatchCase &row, const Tree &tree)
{
    if (const std::string why = enterNamespaces(row.needs); !why.empty())
        return "S" + why;
    std::FILE *said = std::tmpfile();
    if (!said || ::dup2(::fileno(said), STDERR_FILENO) < 0)
        return "Eno file for stderr";
    std::string rereads;
    try {
        const sys_time<milliseconds> minute { sys_days { 2030y / January / 1 } + 12h };
        ZoneWatch watch((tree / "etc/localtime").string());
        for (const Step &step : row.steps) {
            if (step.act)
                step.act(tree);
            rereads += watch.refresh(floor<seconds>(minute + step.at)) ? '1' : '0';
        }
    } catch (const std::exception &failure) {
        return std::string("E") + failure.what();
    }
    std::fflush(stderr);
    ::lseek(STDERR_FILENO, 0, SEEK_SET);
    return "R" + rereads + "\n" + readAll(STDERR_FILENO);
}

struct Outcome
{
    char kind = 'E';
    std::string text; // why skipped, what failed, or the steps
    std::string said; // on stderr
};

Outcome runInChild(const WatchCase &row, const Tree &tree)
{
    int report[2];
    if (::pipe(report) != 0)
        return { 'E', "no pipe", "" };
    const pid_t child = ::fork();
    if (child < 0)
        return { 'E', std::string("no child: ") + std::strerror(errno), "" };
    if (child == 0) {
        ::close(report[0]);
        const std::string text = runRow(row, tree);
        const bool sent
            = ::write(report[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(report[1]);
    const std::string text = readAll(report[0]);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty())
        return { 'E', "the child ended with status " + std::to_string(status), "" };
    if (text[0] != 'R')
        return { text[0], text.substr(1), "" };
    const std::size_t end = text.find('\n');
    return { 'R', text.substr(1, end - 1), text.substr(end + 1) };
}

class ZoneWatchRows : public ::testing::TestWithParam<WatchCase>
{
protected:
    ZoneWatchRows()
    {
        tree.root = fs::temp_directory_path() / ("zone_watch_test." + std::to_string(::getpid()));
        for (const char *folder : { "etc", "zoneinfo", "var/tz", "staging" })
            fs::create_directories(tree / folder);
        std::ofstream(tree / "zoneinfo/zone_a") << "a";
        std::ofstream(tree / "zoneinfo/zone_b") << "b";
        fs::create_symlink("../zoneinfo/zone_a", tree / "etc/localtime");
        fs::create_symlink(tree / "zoneinfo/zone_a", tree / "var/tz/current");
    }
    ~ZoneWatchRows() override { fs::remove_all(tree.root); }

    Tree tree;
};

TEST_P(ZoneWatchRows, ReReadsTheZoneWhenItMayHaveChangedAndOnlyThen)
{
    const WatchCase &row = GetParam();
    const Outcome outcome = runInChild(row, tree);
    if (outcome.kind == 'S')
        GTEST_SKIP() << outcome.text;
    ASSERT_EQ(outcome.kind, 'R') << outcome.text;
    ASSERT_EQ(outcome.text.size(), row.steps.size());
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
        EXPECT_EQ(outcome.text[i] == '1', row.steps[i].rereads)
            << "step " << i + 1 << ", " << row.steps[i].what << ": "
            << (row.steps[i].rereads ? "not re-read" : "re-read");
    }
    if (row.saysOnStderr) {
        EXPECT_EQ(std::ranges::count(outcome.said, '\n'), 1) << outcome.said;
        EXPECT_NE(outcome.said.find(row.saysOnStderr), std::string::npos) << outcome.said;
    } else {
        EXPECT_EQ(outcome.said, "");
    }
}

const Step nothingChanged { "nothing changed", {}, false };

// Where nothing can be watched: the zone is re-read as the minute turns and
// when the mount table changes, and not as links change.
const std::vector<Step> minutely {
    { "a reading in a minute other than the watch was made in", {}, true },
    { "the link replaced, half a minute on", relinked("etc/localtime", "zoneinfo/zone_b"), false,
        30s },
    { "the minute's last moment", {}, false, 59'999ms },
    { "the next minute", {}, true, 60s },
    { "a folder mounted elsewhere, in the same minute", mounted("staging"), true, 70s },
    { "later in that minute", {}, false, 80s },
    { "the clock set back a minute", {}, true, 0s },
};

const WatchCase rows[] = {
    { "LinkReplacedByRename", Needs::nothing,
        {
            nothingChanged,
            { "a new link made beside it", linked("etc/localtime.new", "zoneinfo/zone_b"), false },
            { "that link renamed over it", renamed("etc/localtime.new", "etc/localtime"), true },
            { "the zone data it left rewritten", written("zoneinfo/zone_a"), false },
            { "the zone data it leads to rewritten", written("zoneinfo/zone_b"), true },
        } },
    { "LinkRemovedAndMadeAnew", Needs::nothing,
        {
            { "the link removed", removed("etc/localtime"), true },
            nothingChanged,
            { "a link made where it was", linked("etc/localtime", "zoneinfo/zone_b"), true },
        } },
    { "RelinkedToItsOwnFolder", Needs::nothing,
        {
            { "relinked to its own folder", relinked("etc/localtime", "etc"), true },
            { "another file made in the folder", written("etc/hostname"), false },
            { "relinked to a zone", relinked("etc/localtime", "zoneinfo/zone_b"), true },
            { "relinked to another zone", relinked("etc/localtime", "zoneinfo/zone_a"), true },
        } },
    { "FolderMovedAwayAndMadeAnew", Needs::nothing,
        {
            { "the folder moved away", renamed("etc", "etc.old"), true },
            { "a new folder made in its place", madeFolder("etc"), true },
            { "a link made in the new folder", linked("etc/localtime", "zoneinfo/zone_b"), true },
            { "the link in the old folder replaced",
                relinked("etc.old/localtime", "zoneinfo/zone_b"), false },
        } },
    { "FolderMountedOver", Needs::mountNamespace,
        {
            { "a folder mounted over it", mounted("etc"), true },
            nothingChanged,
            { "a link made in the mounted folder", linked("etc/localtime", "zoneinfo/zone_b"),
                true },
        } },
    { "LinkOutsideTheFolderInTheChain", Needs::nothing,
        {
            { "relinked through a link in another folder",
                relinked("etc/localtime", "var/tz/current"), true },
            { "that other link replaced", relinked("var/tz/current", "zoneinfo/zone_b"), true },
            { "the zone data at the chain's end rewritten", written("zoneinfo/zone_b"), true },
            { "the zone data it left rewritten", written("zoneinfo/zone_a"), false },
        } },
    // Each link's folder is watched for it: one link followed less, and the
    // last one's replacement would go unnoticed.
    { "ThreeLinksInTheChain", Needs::nothing,
        {
            { "a link made to the link in another folder",
                linked("staging/current", "var/tz/current"), false },
            { "relinked through both", relinked("etc/localtime", "staging/current"), true },
            { "the third link replaced", relinked("var/tz/current", "zoneinfo/zone_b"), true },
            { "the zone data at the chain's end rewritten", written("zoneinfo/zone_b"), true },
            { "the zone data it left rewritten", written("zoneinfo/zone_a"), false },
        } },
    // A relative target is found from its link's folder, not the zone file's
    // or the working folder.
    { "RelativeLinks", Needs::nothing,
        {
            { "the zone data behind the zone file's relative link rewritten",
                written("zoneinfo/zone_a"), true },
            { "a link in another folder made relative",
                relinkedRelatively("var/tz/current", "zoneinfo/zone_b"), false },
            { "relinked relatively through it",
                relinkedRelatively("etc/localtime", "var/tz/current"), true },
            { "the zone data at the chain's end rewritten", written("zoneinfo/zone_b"), true },
            { "the zone data it left rewritten", written("zoneinfo/zone_a"), false },
        } },
    { "LinkRenamedInFromAnotherFolder", Needs::nothing,
        {
            { "a link made in another folder", linked("staging/localtime", "zoneinfo/zone_b"),
                false },
            { "that link renamed over the zone file", renamed("staging/localtime", "etc/localtime"),
                true },
        } },
    { "OtherNamesInTheFolder", Needs::nothing,
        {
            { "a thousand files made and removed there",
                [](const Tree &t) {
                    for (int i = 0; i < 1000; ++i) {
                        const std::string name = "etc/passwd." + std::to_string(i);
                        written(name.c_str())(t);
                        removed(name.c_str())(t);
                    }
                },
                false },
            { "a file made in another folder", written("staging/hostname"), false },
            { "that file renamed into the folder", renamed("staging/hostname", "etc/hostname"),
                false },
            { "the next minute", {}, false, 60s },
            { "the link replaced", relinked("etc/localtime", "zoneinfo/zone_b"), true, 60s },
        } },
    { "NoInotifyInstance", Needs::noInotifyInstance, minutely, "once a minute" },
    { "NoInotifyWatch", Needs::noInotifyWatch, minutely, "once a minute" },
};

INSTANTIATE_TEST_SUITE_P(Cases, ZoneWatchRows, ::testing::ValuesIn(rows),
    [](const ::testing::TestParamInfo<WatchCase> &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirutena::platform
