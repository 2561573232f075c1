// The event log never empties or follows what is not the user's own
// regular file at its path, and a new log is open to its user only.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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
    ASSERT_TRUE(log.StartLogging(path, whyNot)) << whyNot;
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
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string log = dir.File("KoltPinger.log");
        const std::string victim = dir.File("private.txt");
        std::ofstream(victim) << "keep me\n";
        c.prepare(log, victim);
        EventLog eventLog;
        std::string whyNot;
        alarm(20);  // a FIFO that blocks ends the test here
        EXPECT_FALSE(eventLog.StartLogging(log, whyNot));
        alarm(0);
        EXPECT_FALSE(whyNot.empty());
        eventLog.LogEvent("forged");
        EXPECT_EQ(ReadBytes(victim), "keep me\n");
        EXPECT_FALSE(fs::exists(victim + ".new"));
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
    EventLog eventLog;
    std::string whyNot;
    EXPECT_FALSE(eventLog.StartLogging(log, whyNot));
    EXPECT_EQ(ReadBytes(log), "theirs\n");
}

}  // namespace
}  // namespace kolt::test
