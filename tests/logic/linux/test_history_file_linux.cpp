// The history file is its user's only, beside the event log, and nothing
// that is not the user's own regular file at its path is followed, read
// into or replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/base/platform.h"
#include "fakes.h"
#include "history/file_recorder.h"

namespace kolt::test {
namespace {

namespace fs = std::filesystem;

TEST(HistoryFileLinux, ANewHistoryIsTheUsersOnlyBesideTheEventLog) {
    TempDir dir;
    const std::string state = dir.File("state");
    const char* before = std::getenv("XDG_STATE_HOME");
    const std::string saved = before != nullptr ? before : "";
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    const std::string path = platform::HistoryFilePath();
    EXPECT_EQ(path, state + "/koltpinger.history");
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(platform::EventLogPath()).parent_path());
    if (before != nullptr) {
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_STATE_HOME");
    }

    FakeClock clock;
    history::FileRecorder recorder(path, clock);
    recorder.RunStarted(false);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(HistoryFileLinux, WhatIsNotTheUsersRegularFileIsNeitherFollowedNorReplaced) {
    using Prepare = std::function<void(const std::string& history, const std::string& victim)>;
    const std::pair<const char*, Prepare> cases[] = {
        {"a link to another file",
         [](const std::string& history, const std::string& victim) { fs::create_symlink(victim, history); }},
        {"a FIFO", [](const std::string& history, const std::string&) { ASSERT_EQ(mkfifo(history.c_str(), 0600), 0); }},
    };
    for (const auto& [what, prepare] : cases) {
        SCOPED_TRACE(what);
        TempDir dir;
        const std::string history = dir.File("koltpinger.history");
        const std::string victim = dir.File("private.txt");
        // A file that would need folding, were it ours.
        std::ofstream(victim) << "keep me, damaged\n";
        prepare(history, victim);
        FakeClock clock;
        history::FileRecorder recorder(history, clock);
        alarm(20);  // a FIFO that blocks ends the test here
        recorder.RunStarted(false);
        recorder.Checked("h", true);
        recorder.ProgramEnding();
        alarm(0);
        EXPECT_FALSE(recorder.trouble().empty());
        EXPECT_EQ(ReadBytes(victim), "keep me, damaged\n");
    }
}

}  // namespace
}  // namespace kolt::test
