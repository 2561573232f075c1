// Reading the settings file whole and starting the log afresh through the
// Win32 file calls: what each kind of thing at the path gives.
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

TEST(WindowsFiles, StartFileAfreshEmptiesTheFileAndKeepsItsAttributes) {
    TempDir dir;
    const std::string path = dir.File("KoltPinger.log");
    WriteFile(path, "the last run\r\n");
    ASSERT_NE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN), 0);
    std::string reason;
    auto file = platform::StartFileAfresh(path, reason);
    ASSERT_NE(file, nullptr) << reason;
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    // Each line is in the file, for any reader, as soon as it is written.
    EXPECT_TRUE(file->Append("one\r\n"));
    EXPECT_EQ(ReadBytes(path), "one\r\n");
    EXPECT_TRUE(file->Append("two\r\n"));
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");
}

TEST(WindowsFiles, StartFileAfreshMakesANewFileButNeverTakesAFolder) {
    TempDir dir;
    std::string reason;
    EXPECT_NE(platform::StartFileAfresh(dir.File("new.log"), reason), nullptr) << reason;
    EXPECT_EQ(ReadBytes(dir.File("new.log")), "");
    std::filesystem::create_directory(dir.path() / "folder.log");
    reason.clear();
    EXPECT_EQ(platform::StartFileAfresh(dir.File("folder.log"), reason), nullptr);
    EXPECT_EQ(reason, "it is not a regular file");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder.log"));
}

}  // namespace
}  // namespace kolt::test
