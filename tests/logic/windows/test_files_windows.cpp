// Reading the settings file whole, and opening, writing and moving the log,
// through the Win32 file calls: what each kind of thing at the path gives.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "app/base/platform.h"
#include "fakes.h"

namespace kolt::test {
namespace {

using State = platform::FileContent::State;

TEST(WindowsFiles, ReadWholeFileByWhatIsAtThePath) {
    TempDir dir;
    WriteFile(dir.File("small.ini"), "[a]\r\nb=1\r\n");
    WriteFile(dir.File("large.ini"), std::string(100, 'x'));
    std::filesystem::create_directory(dir.path() / "folder.ini");
    struct Case {
        const char* what;
        std::string path;
        State state;
        std::string bytes;
        std::string reason;  // empty: any words, but some
    };
    const Case cases[] = {
        {"a small file", dir.File("small.ini"), State::Read, "[a]\r\nb=1\r\n", ""},
        {"no file", dir.File("none.ini"), State::Missing, "", ""},
        {"no folder", dir.File("none\\x.ini"), State::Missing, "", ""},
        {"a folder", dir.File("folder.ini"), State::Unreadable, "", "it is a folder"},
        {"a file over the bound", dir.File("large.ini"), State::Unreadable, "", "it is larger than 50 bytes"},
        {"a device", "NUL", State::Unreadable, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::FileContent content = platform::ReadWholeFile(c.path, 50);
        EXPECT_EQ(content.state, c.state);
        EXPECT_EQ(content.bytes, c.bytes);
        if (c.state != State::Unreadable) {
            EXPECT_EQ(content.reason, "");
        } else if (c.reason.empty()) {
            EXPECT_NE(content.reason, "");
        } else {
            EXPECT_EQ(content.reason, c.reason);
        }
    }
}

TEST(WindowsFiles, ALogStartedAfreshIsEmptiedAndKeepsItsAttributes) {
    TempDir dir;
    const std::string path = dir.File("KoltPinger.log");
    WriteFile(path, "the last run\r\n");
    ASSERT_NE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN), 0);
    std::string reason;
    auto file = platform::OpenLogFile(path, platform::LogOpening::Afresh, reason);
    ASSERT_NE(file, nullptr) << reason;
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    // Each line is in the file, for any reader, as soon as it is written.
    EXPECT_EQ(file->WriteOnce("one\r\n", reason), 5u);
    EXPECT_EQ(ReadBytes(path), "one\r\n");
    EXPECT_EQ(file->WriteOnce("two\r\n", reason), 5u);
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");
    EXPECT_EQ(file->Size(), 10u);
    EXPECT_TRUE(file->EndsWithLineFeed());
}

// A log kept from earlier runs: written after what it holds, even where
// another writer moved the end; a torn last line shows; a line cut back
// goes.
TEST(WindowsFiles, ALogKeptFromEarlierRunsIsWrittenAtItsEnd) {
    TempDir dir;
    const std::string path = dir.File("KoltPinger.log");
    WriteFile(path, "one\r\ntw");
    std::string reason;
    auto file = platform::OpenLogFile(path, platform::LogOpening::Append, reason);
    ASSERT_NE(file, nullptr) << reason;
    EXPECT_FALSE(file->EndsWithLineFeed());
    EXPECT_EQ(file->WriteOnce("o\r\n", reason), 3u);
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");
    EXPECT_TRUE(file->EndsWithLineFeed());
    EXPECT_EQ(file->WriteOnce("thr", reason), 3u);
    EXPECT_TRUE(file->CutTo(10));
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");
    EXPECT_EQ(file->WriteOnce("three\r\n", reason), 7u);
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\nthree\r\n");
}

TEST(WindowsFiles, ALogFileIsNeverAFolder) {
    TempDir dir;
    std::string reason;
    EXPECT_NE(platform::OpenLogFile(dir.File("new.log"), platform::LogOpening::Afresh, reason), nullptr) << reason;
    EXPECT_EQ(ReadBytes(dir.File("new.log")), "");
    std::filesystem::create_directory(dir.path() / "folder.log");
    for (const auto how : {platform::LogOpening::Afresh, platform::LogOpening::Append}) {
        reason.clear();
        EXPECT_EQ(platform::OpenLogFile(dir.File("folder.log"), how, reason), nullptr);
        EXPECT_EQ(reason, "it is not a regular file");
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder.log"));
}

// At the bound the log moves aside, replacing the older file; a folder in
// the older file's place cannot be replaced.
TEST(WindowsFiles, ALogMovesAsideReplacingTheOlderFile) {
    TempDir dir;
    const std::string path = dir.File("KoltPinger.log");
    const std::string older = dir.File("KoltPinger.old.log");
    WriteFile(path, "new\r\n");
    WriteFile(older, "old\r\n");
    std::string reason;
    ASSERT_TRUE(platform::MoveFileAside(path, older, reason)) << reason;
    EXPECT_EQ(ReadBytes(older), "new\r\n");
    EXPECT_FALSE(std::filesystem::exists(path));
    WriteFile(path, "newer\r\n");
    std::filesystem::remove(older);
    std::filesystem::create_directory(older);
    EXPECT_FALSE(platform::MoveFileAside(path, older, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(ReadBytes(path), "newer\r\n");
}

}  // namespace
}  // namespace kolt::test
