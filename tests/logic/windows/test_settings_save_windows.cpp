// Saving the settings file on Windows when others are about: two copies
// saving at once while a third reads, things left at the temporary names,
// leftovers of killed saves, and a file the user may not write.
#include <gtest/gtest.h>

// Before windows.h, whose Yield macro would spell the run's Yield otherwise.
#include "fakes.h"

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/base/platform.h"
#include "app/base/settings_file.h"
#include "app/base/windows/temporary_file.h"
#include "this_programs_folder.h"

namespace kolt::test {
namespace {

namespace fs = std::filesystem;

// Every version of the file is kHead, a HumanName value, then kTail, with CRLF line ends. Only the
// value between them changes from save to save, so IsWhole can check a read by its frame alone.
const std::string kHead = "; kept comment\r\n[Other]\r\nHumanName=Zed\r\n\r\n[Ruduzo]\r\nHumanName=";
const std::string kTail = "\r\nResumeWhenBack=1\r\n";

// A version of the file some save wrote in full: every other line there.
bool IsWhole(const std::string& bytes) {
    // A read shorter than the frame, or one whose start or end differs from it, counts as torn.
    if (bytes.size() < kHead.size() + kTail.size() || bytes.compare(0, kHead.size(), kHead) != 0 ||
        bytes.compare(bytes.size() - kTail.size(), kTail.size(), kTail) != 0)
        return false;
    // The value is what lies between the frame, e.g. "A17" out of kHead + "A17" + kTail.
    const std::string name = bytes.substr(kHead.size(), bytes.size() - kHead.size() - kTail.size());
    if (name == "Start") return true;
    // Beyond "Start", the value must be A or B followed by one or more digits: "B299" passes,
    // while "A" and "A1x" fail.
    return name.size() > 1 && (name[0] == 'A' || name[0] == 'B') &&
           name.find_first_not_of("0123456789", 1) == std::string::npos;
}

// Lists the entries in the file's folder whose names IsTemporaryNameOf matches against the file's
// name. directory_iterator throws if the folder cannot be listed.
std::vector<std::string> TemporariesOf(const std::string& file) {
    std::vector<std::string> found;
    const fs::path path(file);
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        if (IsTemporaryNameOf(path.filename().string(), entry.path().filename().string()))
            found.push_back(entry.path().string());
    return found;
}

// Starts the save loop tool found beside this test program, passing the ini path, a writer tag and
// a count. Both paths are quoted because folder names may hold blanks. It returns the process
// handle to wait on, or nullptr if the process could not start. The thread handle is closed at
// once because only the process is waited on.
HANDLE StartSaver(const std::string& ini, const char* who, int count) {
    std::string commandLine =
        "\"" + (ThisProgramsFolder() / "kolt_save_loop_tool.exe").string() + "\" \"" + ini + "\" " + who + " " +
        std::to_string(count);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// Sets a path's last-write time to the given number of seconds ago. FILE_FLAG_BACKUP_SEMANTICS
// lets the same call open a planted folder. A failed ASSERT here returns only from SetAge, not
// from the test.
void SetAge(const std::string& path, int seconds) {
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // FILETIME counts 100 ns ticks, so each second is 10,000,000 of them: an age of 120 s takes
    // off 1,200,000,000 ticks.
    const std::uint64_t ticks = ((std::uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime) -
                                std::uint64_t(seconds) * 10'000'000ULL;
    const FILETIME then{DWORD(ticks & 0xFFFFFFFFu), DWORD(ticks >> 32)};
    // Only the last-write time is passed; the null creation and access times stay as they are.
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &then));
    CloseHandle(file);
}

TEST(SettingsSaveWindows, TwoCopiesSavingAtOnceLeaveAWholeFileEveryTime) {
    // With 300 saves each, the final file must hold one saver's last value, "A299" or "B299".
    constexpr int kSaves = 300;
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    WriteFile(ini, kHead + "Start" + kTail);
    const fs::path tool = ThisProgramsFolder() / "kolt_save_loop_tool.exe";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    HANDLE savers[2] = {StartSaver(ini, "A", kSaves), StartSaver(ini, "B", kSaves)};
    ASSERT_NE(savers[0], nullptr);
    ASSERT_NE(savers[1], nullptr);
    // The third process reads while they save.
    int reads = 0;
    int torn = 0;
    // bWaitAll is TRUE, so the zero-time poll times out while either saver still runs. Reading
    // stops early after more than five torn reads, which caps the failure output.
    while (WaitForMultipleObjects(2, savers, TRUE, 0) == WAIT_TIMEOUT && torn <= 5) {
        const platform::FileContent content = ReadSettingsFile(ini);
        ++reads;
        if (content.state != platform::FileContent::State::Read || !IsWhole(content.bytes)) {
            ++torn;
            ADD_FAILURE() << "read " << reads << " saw: " << content.reason << "\n" << content.bytes;
        }
    }
    for (HANDLE saver : savers) {
        WaitForSingleObject(saver, INFINITE);
        DWORD refused = 0;
        // The saver's exit code is the number of saves it had refused, and each saver must end
        // with 0.
        GetExitCodeProcess(saver, &refused);
        EXPECT_EQ(refused, 0u) << "refused saves";
        CloseHandle(saver);
    }
    std::printf("%d reads while saving, %d torn\n", reads, torn);
    const std::string last = ReadBytes(ini);
    EXPECT_TRUE(last == kHead + "A" + std::to_string(kSaves - 1) + kTail ||
                last == kHead + "B" + std::to_string(kSaves - 1) + kTail)
        << last;
    EXPECT_TRUE(TemporariesOf(ini).empty());
}

// Whatever someone left at the names a save tries (a file, a folder, the
// name older versions wrote through) is never opened or changed.
TEST(SettingsSaveWindows, ThingsLeftAtTheTemporaryNamesAreNeverOpened) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    WriteFile(ini, kHead + "Start" + kTail);
    // Names a save tries are this prefix plus a suffix, so the planted file00 and fold00 sit
    // exactly where the first two tries land.
    const std::string prefix = TemporaryPrefixOf(ini);
    WriteFile(ini + ".tmp", "someone's\r\n");
    WriteFile(prefix + "file00", "someone's\r\n");
    fs::create_directory(prefix + "fold00");
    std::vector<std::string> tries = {"file00", "fold00", "free00"};
    std::size_t next = 0;
    std::string name;
    std::string reason;
    // The lambda hands out suffixes in order, and tries.at throws on a fourth draw. The expected
    // result is "free00": "file00" is held by a file and "fold00" by a folder.
    HANDLE file = platform::CreateTemporaryBeside(ini, name, reason, [&] { return tries.at(next++); });
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << reason;
    CloseHandle(file);
    EXPECT_EQ(name, prefix + "free00");
    // The temporary made here is removed so that the save below meets only the planted entries.
    fs::remove(name);
    std::string whyNot;
    EXPECT_TRUE(WriteIniValue(ini, "Ruduzo", "HumanName", "A1", whyNot)) << whyNot;
    EXPECT_EQ(ReadBytes(ini), kHead + "A1" + kTail);
    EXPECT_EQ(ReadBytes(ini + ".tmp"), "someone's\r\n");
    EXPECT_EQ(ReadBytes(prefix + "file00"), "someone's\r\n");
    EXPECT_TRUE(fs::is_directory(prefix + "fold00"));
}

// Only what an earlier save of ours left is taken away: a file unchanged
// for over a minute, by our pattern. A younger one may be another copy's
// save in progress.
TEST(SettingsSaveWindows, TheNextSaveTakesAwayOnlyOurOwnOldTemporaries) {
    // name is appended to the ini path, age is in seconds, and removed is whether a save should
    // take the entry away.
    struct Case {
        const char* name;  // after the file's name
        bool folder;
        int age;
        bool removed;
    };
    // Only a 120-second-old file is removed, named either ".tmp" or ".tmp-" plus six letters or
    // digits. The same name 5 s old is kept. So are five characters, an underscore, an extra
    // ".bak" and a folder.
    const Case cases[] = {
        {".tmp-Ab3dE9", false, 120, true}, {".tmp", false, 120, true},         {".tmp-Ab3dE9", false, 5, false},
        {".tmp-Ab3dE", false, 120, false}, {".tmp-Ab3d_9", false, 120, false}, {".bak.tmp-Ab3dE9", false, 120, false},
        {".tmp-Ab3dE9", true, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.folder ? " (a folder)" : "") + ", " + std::to_string(c.age) + " s");
        // Each case gets its own folder, so nothing planted by one case can affect the next.
        TempDir dir;
        const std::string ini = dir.File("koltpinger.ini");
        WriteFile(ini, kHead + "Start" + kTail);
        const std::string planted = ini + c.name;
        if (c.folder)
            fs::create_directory(planted);
        else
            WriteFile(planted, "half a save");
        // The age is set after writing, because writing the file makes it new.
        SetAge(planted, c.age);
        std::string whyNot;
        EXPECT_TRUE(WriteIniValue(ini, "Ruduzo", "HumanName", "A1", whyNot)) << whyNot;
        EXPECT_EQ(fs::exists(planted), !c.removed);
        EXPECT_EQ(ReadBytes(ini), kHead + "A1" + kTail);
    }
}

TEST(SettingsSaveWindows, AReadOnlyFileIsNotReplaced) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    WriteFile(ini, kHead + "Start" + kTail);
    // A read-only file must make the save fail with this reason and stay as it was, with no
    // temporary left beside it.
    ASSERT_TRUE(SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_READONLY));
    std::string whyNot;
    EXPECT_FALSE(WriteIniValue(ini, "Ruduzo", "HumanName", "A1", whyNot));
    EXPECT_EQ(whyNot, "you may not write to it");
    EXPECT_EQ(ReadBytes(ini), kHead + "Start" + kTail);
    EXPECT_TRUE(TemporariesOf(ini).empty());
    // Read-only is cleared so that TempDir can remove the file.
    SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(SettingsSaveWindows, TheSavedFileKeepsItsAttributes) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    WriteFile(ini, kHead + "Start" + kTail);
    // Replacing the file must carry its hidden attribute over to the new one.
    ASSERT_TRUE(SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    std::string whyNot;
    ASSERT_TRUE(WriteIniValue(ini, "Ruduzo", "HumanName", "A1", whyNot)) << whyNot;
    EXPECT_EQ(ReadBytes(ini), kHead + "A1" + kTail);
    EXPECT_NE(GetFileAttributesA(ini.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace kolt::test
