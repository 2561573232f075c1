// The event log never empties or follows what is not the user's own
// regular file at its path, and a new log is open to its user only.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/base/event_log.h"
#include "fakes.h"

namespace kolt::test {
namespace {

namespace fs = std::filesystem;

TEST(EventLogHostile, ANewLogIsTheUsersOnly) {
    TempDir dir;
    const std::string path = dir.File("KoltPinger.log");
    EventLog log;
    std::string whyNot;
    ASSERT_TRUE(log.StartLogging(path, {}, whyNot)) << whyNot;
    log.LogEvent("line");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadBytes(path), "line\n");
}

TEST(EventLogHostile, WhatIsNotTheUsersRegularFileIsNeitherFollowedNorEmptied) {
    struct Case {
        const char* what;
        std::function<void(const std::string& log, const std::string& victim)> prepare;
    };
    const Case cases[] = {
        {"a link to another file",
         [](const std::string& log, const std::string& victim) { fs::create_symlink(victim, log); }},
        {"a dangling link", [](const std::string& log, const std::string& victim) {
             fs::create_symlink(victim + ".new", log);
         }},
        {"a FIFO", [](const std::string& log, const std::string&) { ASSERT_EQ(mkfifo(log.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& log, const std::string&) { fs::create_directory(log); }},
    };
    for (const Case& c : cases) {
        for (const bool keepEarlier : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (keepEarlier ? ", kept from earlier runs" : ", started afresh"));
            TempDir dir;
            const std::string log = dir.File("KoltPinger.log");
            const std::string victim = dir.File("private.txt");
            std::ofstream(victim) << "keep me\n";
            c.prepare(log, victim);
            EventLog eventLog;
            std::string whyNot;
            LogStart how;
            how.keepEarlier = keepEarlier;
            alarm(20);  // a FIFO that blocks ends the test here
            EXPECT_FALSE(eventLog.StartLogging(log, how, whyNot));
            alarm(0);
            EXPECT_FALSE(whyNot.empty());
            eventLog.LogEvent("forged");
            EXPECT_EQ(ReadBytes(victim), "keep me\n");
            EXPECT_FALSE(fs::exists(victim + ".new"));
        }
    }
}

TEST(EventLogHostile, AFileOfAnotherUserIsNotEmptied) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user 'nobody'";
    TempDir dir;
    const std::string log = dir.File("KoltPinger.log");
    std::ofstream(log) << "theirs\n";
    ASSERT_EQ(chown(log.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    for (const bool keepEarlier : {false, true}) {
        EventLog eventLog;
        std::string whyNot;
        LogStart how;
        how.keepEarlier = keepEarlier;
        EXPECT_FALSE(eventLog.StartLogging(log, how, whyNot));
        eventLog.LogEvent("forged");
        EXPECT_EQ(ReadBytes(log), "theirs\n");
    }
}

// The older file's place is the log's folder's business too: a link put
// there is replaced by the moved log, never followed.
TEST(EventLogHostile, ALinkInTheOlderFilesPlaceIsReplacedNotFollowed) {
    TempDir dir;
    const std::string log = dir.File("KoltPinger.log");
    const std::string victim = dir.File("private.txt");
    std::ofstream(victim) << "keep me\n";
    fs::create_symlink(victim, dir.File("KoltPinger.old.log"));
    EventLog eventLog;
    std::string whyNot;
    LogStart how;
    how.limitBytes = 10;
    ASSERT_TRUE(eventLog.StartLogging(log, how, whyNot)) << whyNot;
    eventLog.LogEvent("one line");
    eventLog.LogEvent("the next");
    EXPECT_EQ(ReadBytes(victim), "keep me\n");
    EXPECT_FALSE(fs::is_symlink(dir.File("KoltPinger.old.log")));
    EXPECT_EQ(ReadBytes(dir.File("KoltPinger.old.log")), "one line\n");
    EXPECT_EQ(ReadBytes(log), "the next\n");
    struct stat st {};
    ASSERT_EQ(stat(log.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "the new file is its user's only";
}

// What a child in a mount namespace of its own saw of a full disk.
struct FullDiskRun {
    int status = 0;           // the child's exit status; 77: no small file system could be had
    std::string log;          // the log file at the end
    std::string troubles;     // one line per trouble taken
};

// A file system of two pages (8 KiB) of the test's own, mounted in a mount
// namespace that only a child process sees: a filler file takes one page,
// the log fills the other; then the filler goes and the log goes on.
FullDiskRun LogOntoAFullDisk() {
    TempDir dir;
    int fds[2];
    if (pipe(fds) != 0) return {77, {}, {}};
    const pid_t child = fork();
    if (child == 0) {
        ::close(fds[0]);
        const std::string mountPoint = dir.File("small");
        fs::create_directory(mountPoint);
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("kolt-small", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=8k,mode=0700") != 0)
            _exit(77);
        const std::string filler = mountPoint + "/filler";
        std::ofstream(filler) << "x";
        EventLog log;
        std::string whyNot;
        std::ostringstream report;
        if (!log.StartLogging(mountPoint + "/KoltPinger.log", {}, whyNot)) _exit(3);
        for (int n = 0; n < 100; ++n)
            log.LogEvent("12/05/2001 17:00:00-Kolt Ruduzo- 203.0.113.9 - The line " + std::to_string(n) + " .....");
        for (const LogTrouble& t : log.TakeTroubles()) report << "trouble " << int(t.kind) << ": " << t.reason << "\n";
        ::unlink(filler.c_str());
        log.LogEvent("12/05/2001 17:00:01-Kolt Ruduzo-after the room came back");
        for (const LogTrouble& t : log.TakeTroubles()) report << "trouble " << int(t.kind) << ": " << t.reason << "\n";
        const std::string text = report.str() + "--\n" + ReadBytes(mountPoint + "/KoltPinger.log");
        const char* p = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) _exit(4);
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    ::close(fds[1]);
    std::string all;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) all.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    FullDiskRun run;
    waitpid(child, &run.status, 0);
    run.status = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : 128;
    const std::size_t split = all.find("--\n");
    if (split != std::string::npos) {
        run.troubles = all.substr(0, split);
        run.log = all.substr(split + 3);
    }
    return run;
}

TEST(EventLogFullDisk, AFullDiskLeavesWholeLinesOnlyAndIsSaidOnce) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system in a mount namespace";
    const FullDiskRun run = LogOntoAFullDisk();
    if (run.status == 77) GTEST_SKIP() << "no mount namespace with a tmpfs of its own could be had here";
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.troubles, "trouble " + std::to_string(int(LogTroubleKind::NotWritten)) + ": " +
                                std::strerror(ENOSPC) + "\n")
        << "said once, however many lines were lost";
    // Line after line, each whole, the first ones in order without a gap,
    // then the one written once there was room again.
    std::istringstream lines(run.log);
    std::string line;
    int expected = 0;
    bool sawAfter = false;
    const std::regex ping("12/05/2001 17:00:00-Kolt Ruduzo- 203\\.0\\.113\\.9 - The line ([0-9]+) \\.\\.\\.\\.\\.");
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_match(line, m, ping)) {
            EXPECT_FALSE(sawAfter);
            EXPECT_EQ(std::stoi(m[1]), expected++);
        } else {
            EXPECT_EQ(line, "12/05/2001 17:00:01-Kolt Ruduzo-after the room came back");
            sawAfter = true;
        }
    }
    EXPECT_TRUE(sawAfter);
    EXPECT_GT(expected, 10);
    EXPECT_LT(expected, 100) << "the disk never filled";
    EXPECT_EQ(run.log.back(), '\n');
}

}  // namespace
}  // namespace kolt::test
