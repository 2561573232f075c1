// Saving the settings file when others are about: two copies saving at
// once, things planted in the folder, a save killed half-way, and a file of
// another user that the folder would let anyone replace.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "app/base/linux/temporary_file.h"
#include "app/base/platform.h"
#include "app/base/settings_file.h"
#include "fakes.h"

namespace kolt::test {
namespace {

namespace fs = std::filesystem;

const std::string kHead = "; kept comment\n[Other]\nHumanName=Zed\n\n[Ruduzo]\nHumanName=";
const std::string kTail = "\nResumeWhenBack=1\n";

// A version of the file some save wrote in full: every other line there.
bool IsWhole(const std::string& bytes) {
    static const std::regex name("[AB][0-9]+|Start");
    if (bytes.size() < kHead.size() + kTail.size() || bytes.compare(0, kHead.size(), kHead) != 0 ||
        bytes.compare(bytes.size() - kTail.size(), kTail.size(), kTail) != 0)
        return false;
    return std::regex_match(bytes.substr(kHead.size(), bytes.size() - kHead.size() - kTail.size()), name);
}

std::vector<std::string> TemporariesOf(const std::string& file) {
    std::vector<std::string> found;
    const fs::path path(file);
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        if (IsTemporaryNameOf(path.filename().string(), entry.path().filename().string()))
            found.push_back(entry.path().string());
    return found;
}

void SetAge(const std::string& path, int seconds) {
    const timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Runs `body` in a child process, as the given user when one is given (the
// change is for good, hence the child); true when it passed.
bool InChild(const std::function<void()>& body, const passwd* as = nullptr) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (as != nullptr && (setgid(as->pw_gid) != 0 || setuid(as->pw_uid) != 0)) _exit(2);
        body();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SettingsSave, TwoCopiesSavingAtOnceLeaveAWholeFileEveryTime) {
    constexpr int kSaves = 300;
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    WriteFile(ini, kHead + "Start" + kTail);
    std::vector<pid_t> savers;
    for (const char* who : {"A", "B"}) {
        const pid_t pid = fork();
        if (pid == 0) {
            int refused = 0;
            for (int i = 0; i < kSaves; ++i) {
                std::string whyNot;
                if (!WriteIniValue(ini, "Ruduzo", "HumanName", who + std::to_string(i), whyNot)) ++refused;
            }
            _exit(refused > 100 ? 100 : refused);
        }
        savers.push_back(pid);
    }
    // The third process reads while they save.
    int reads = 0;
    int torn = 0;
    int running = 2;
    while (running > 0) {
        const platform::FileContent content = ReadSettingsFile(ini);
        ++reads;
        if (content.state != platform::FileContent::State::Read || !IsWhole(content.bytes)) {
            ++torn;
            ADD_FAILURE() << "read " << reads << " saw: " << content.reason << "\n" << content.bytes;
        }
        for (pid_t& pid : savers) {
            int status = 0;
            if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << "refused saves: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
                pid = 0;
                --running;
            }
        }
        if (torn > 5) break;
    }
    for (pid_t pid : savers)
        if (pid > 0) waitpid(pid, nullptr, 0);
    std::printf("%d reads while saving, %d torn\n", reads, torn);
    const std::string last = ReadBytes(ini);
    EXPECT_TRUE(last == kHead + "A" + std::to_string(kSaves - 1) + kTail ||
                last == kHead + "B" + std::to_string(kSaves - 1) + kTail)
        << last;
    EXPECT_TRUE(TemporariesOf(ini).empty());
}

// What someone with the right to write the folder may have left at the
// names a save tries: a FIFO (opening it would wait for ever), a link to
// somebody's file, a folder, a file. None is opened, followed or changed.
TEST(SettingsSave, ThingsPlantedAtTheTemporaryNamesAreNeitherOpenedNorFollowed) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    const std::string victim = dir.File("victim");
    WriteFile(victim, "somebody's\n");
    WriteFile(ini, kHead + "Start" + kTail);
    const std::string prefix = TemporaryPrefixOf(ini);
    ASSERT_EQ(mkfifo((ini + ".tmp").c_str(), 0666), 0);  // the name older versions wrote through
    ASSERT_EQ(mkfifo((prefix + "fifo00").c_str(), 0666), 0);
    fs::create_symlink(victim, prefix + "link00");
    fs::create_symlink(dir.File("nothing-yet"), prefix + "dang00");
    fs::create_directory(prefix + "fold00");
    WriteFile(prefix + "file00", "someone's\n");
    std::vector<std::string> tries = {"fifo00", "link00", "dang00", "fold00", "file00", "free00"};
    std::size_t next = 0;
    alarm(20);  // a save that blocks ends the test here rather than never
    std::string name;
    std::string reason;
    const int fd = platform::CreateTemporaryBeside(ini, name, reason, [&] { return tries.at(next++); });
    ASSERT_GE(fd, 0) << reason;
    close(fd);
    EXPECT_EQ(name, prefix + "free00");
    EXPECT_EQ(next, tries.size());
    fs::remove(name);
    // And a whole save among them, with the names it draws itself.
    std::string whyNot;
    EXPECT_TRUE(WriteIniValue(ini, "Ruduzo", "HumanName", "A1", whyNot)) << whyNot;
    alarm(0);
    EXPECT_EQ(ReadBytes(ini), kHead + "A1" + kTail);
    EXPECT_EQ(ReadBytes(victim), "somebody's\n");
    EXPECT_FALSE(fs::exists(dir.File("nothing-yet")));
    EXPECT_TRUE(fs::is_fifo(ini + ".tmp"));
    EXPECT_TRUE(fs::is_fifo(prefix + "fifo00"));
    EXPECT_TRUE(fs::is_directory(prefix + "fold00"));
    EXPECT_EQ(ReadBytes(prefix + "file00"), "someone's\n");
    EXPECT_EQ(TemporariesOf(ini).size(), 6u);
}

// Only what an earlier save of ours left is taken away: a regular file, of
// this user, unchanged for over a minute. A younger one may be another
// copy's save in progress.
TEST(SettingsSave, TheNextSaveTakesAwayOnlyOurOwnOldTemporaries) {
    const passwd* nobody = getpwnam("nobody");
    struct Case {
        const char* what;
        std::string name;  // after the file's name
        std::function<void(const std::string& path, const std::string& victim)> plant;
        int age;
        bool removed;
    };
    const auto file = [](const std::string& path, const std::string&) { WriteFile(path, "half a save"); };
    const std::vector<Case> cases = {
        {"ours, two minutes old", ".tmp-Ab3dE9", file, 120, true},
        {"ours by the older fixed name", ".tmp", file, 120, true},
        {"ours, a few seconds old", ".tmp-Ab3dE9", file, 5, false},
        {"another pattern", ".tmp-Ab3dE", file, 120, false},
        {"another pattern", ".tmp-Ab3dE9x", file, 120, false},
        {"another pattern", ".tmp-Ab3d_9", file, 120, false},
        {"another file's", ".bak.tmp-Ab3dE9", file, 120, false},
        {"a FIFO", ".tmp-Ab3dE9",
         [](const std::string& path, const std::string&) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, 120, false},
        {"a link to somebody's file", ".tmp-Ab3dE9",
         [](const std::string& path, const std::string& victim) { fs::create_symlink(victim, path); }, 120, false},
        {"a folder", ".tmp-Ab3dE9", [](const std::string& path, const std::string&) { fs::create_directory(path); },
         120, false},
    };
    std::vector<Case> all = cases;
    if (geteuid() == 0 && nobody != nullptr)
        all.push_back({"another user's", ".tmp-Ab3dE9",
                       [nobody](const std::string& path, const std::string&) {
                           WriteFile(path, "half a save");
                           ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
                       },
                       120, false});
    for (const Case& c : all) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.name);
        TempDir dir;
        const std::string ini = dir.File("koltpinger.ini");
        const std::string victim = dir.File("victim");
        WriteFile(victim, "somebody's\n");
        WriteFile(ini, kHead + "Start" + kTail);
        const std::string planted = ini + c.name;
        c.plant(planted, victim);
        SetAge(planted, c.age);
        alarm(20);
        std::string whyNot;
        EXPECT_TRUE(WriteIniValue(ini, "Ruduzo", "HumanName", "A1", whyNot)) << whyNot;
        alarm(0);
        EXPECT_EQ(fs::exists(fs::symlink_status(planted)), !c.removed);
        EXPECT_EQ(ReadBytes(victim), "somebody's\n");
        EXPECT_EQ(ReadBytes(ini), kHead + "A1" + kTail);
    }
}

// A save killed at any moment leaves the old or the new file, whole, and at
// most one temporary file, which the next save takes away once it is old.
TEST(SettingsSave, AKilledSaveLeavesAtMostOneTemporaryFileAndTheNextSaveRemovesIt) {
    constexpr int kRounds = 25;
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    // Large enough (yet a settings file) that a kill often lands mid-save.
    const std::string head = "; " + std::string(600000, 'c') + "\n" + kHead;
    WriteFile(ini, head + "Start" + kTail);
    std::mt19937 random(12345);
    int leftBehind = 0;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (int i = 0;; ++i) WriteIniValue(ini, "Ruduzo", "HumanName", "A" + std::to_string(i));
        }
        usleep(std::uniform_int_distribution<useconds_t>(1000, 60000)(random));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const std::vector<std::string> left = TemporariesOf(ini);
        EXPECT_LE(left.size(), 1u) << "round " << round;
        const std::string bytes = ReadBytes(ini);
        EXPECT_TRUE(bytes.compare(0, head.size(), head) == 0 && IsWhole(bytes.substr(head.size() - kHead.size())))
            << "round " << round;
        leftBehind += static_cast<int>(left.size());
        // As if a minute had passed: the next save clears it away.
        for (const std::string& t : left) SetAge(t, 90);
        EXPECT_TRUE(WriteIniValue(ini, "Ruduzo", "HumanName", "Start"));
        EXPECT_TRUE(TemporariesOf(ini).empty()) << "round " << round;
    }
    std::printf("%d of %d killed saves left a temporary file\n", leftBehind, kRounds);
}

// Replacing a file takes only the right to write its folder; a file the
// user may not open for writing is still never replaced, and the reason
// says so.
TEST(SettingsSave, AFileTheUserMayNotWriteIsNotReplacedWhateverTheFolderAllows) {
    const passwd* nobody = getpwnam("nobody");
    const bool asNobody = geteuid() == 0;
    if (asNobody && nobody == nullptr) GTEST_SKIP() << "root may write any file, and there is no user 'nobody'";
    struct Case {
        const char* what;
        bool throughLink;
    };
    for (const Case& c : {Case{"the file itself", false}, Case{"through a link in the user's folder", true}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // A folder where everyone may create and rename files (no sticky bit).
        const std::string shared = dir.File("shared");
        fs::create_directory(shared);
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
        const std::string theirs = shared + "/koltpinger.ini";
        WriteFile(theirs, kHead + "Start" + kTail);
        // Root's file for the user 'nobody'; without root, a file of the
        // user's own that is read-only.
        ASSERT_EQ(chmod(theirs.c_str(), 0444), 0);
        const std::string own = dir.File("own");
        fs::create_directory(own);
        if (asNobody) ASSERT_EQ(chown(own.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        const std::string path = c.throughLink ? own + "/koltpinger.ini" : theirs;
        if (c.throughLink) fs::create_symlink(theirs, path);
        struct stat before {};
        ASSERT_EQ(stat(theirs.c_str(), &before), 0);

        EXPECT_TRUE(InChild(
            [&] {
                std::string whyNot;
                EXPECT_FALSE(WriteIniValue(path, "Ruduzo", "HumanName", "A1", whyNot));
                EXPECT_EQ(whyNot, "you may not write to it");
            },
            asNobody ? nobody : nullptr));
        struct stat after {};
        ASSERT_EQ(stat(theirs.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(ReadBytes(theirs), kHead + "Start" + kTail);
        EXPECT_TRUE(TemporariesOf(theirs).empty());
        if (c.throughLink) EXPECT_TRUE(fs::is_symlink(path));
    }
}

}  // namespace
}  // namespace kolt::test
