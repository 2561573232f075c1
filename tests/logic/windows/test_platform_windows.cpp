// Where the program keeps its files on Windows, and its clock and locale,
// under wine. tests/scripts/windows/run_logic_tests.sh runs these with the
// time zone and locale set below, once more with the root of C: read only
// (KOLT_TEST_C_ROOT=read-only), as a standard user meets it, and once more
// with a settings file and a log of another user there, which everyone may
// write (KOLT_TEST_C_ROOT=another-users-files).
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/base/platform.h"
#include "app/base/timestamp.h"
#include "app/base/windows/file_owner.h"
#include "fakes.h"

namespace kolt::test {
namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool CRootReadOnly() { return Env("KOLT_TEST_C_ROOT") == "read-only"; }

std::string LocalAppData() {
    char path[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return {};
    return path;
}

bool CanWriteBeside(const std::string& file) {
    const fs::path probe = fs::path(file).parent_path() / ("kolt-write-check-" + std::to_string(GetCurrentProcessId()));
    { std::ofstream out(probe); if (!out) return false; out << "x"; if (!out.flush()) return false; }
    std::error_code ignored;
    fs::remove(probe, ignored);
    return true;
}

// The user's own folder for the program's files, under the local
// application data.
bool InOwnFolder(const std::string& path, const char* name) {
    const fs::path p(path);
    const std::string base = LocalAppData();
    return !base.empty() && p.filename().string() == name && fs::path(base).compare(p.parent_path().parent_path()) == 0;
}

constexpr const char* kClassicSettings = "c:\\koltpinger.ini";
constexpr const char* kClassicLog = "c:\\KoltPinger.log";

// Files in the root of C: are used only where they are this user's own
// and can be written; a file that is not there is never made there.
TEST(WindowsPaths, TheRootOfCHoldsOnlyThisUsersOwnFiles) {
    if (!Env("KOLT_TEST_C_ROOT").empty()) GTEST_SKIP() << "needs the root of C: writable";
    struct Case {
        const char* what;
        bool present;
        bool readOnly;
        bool inTheRoot;
    };
    const Case cases[] = {
        {"no files there", false, false, false},
        {"this user's files", true, false, true},
        {"this user's files, read-only", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* file : {kClassicSettings, kClassicLog}) {
            if (!c.present) continue;
            WriteFile(file, "kept\r\n");
            if (c.readOnly) SetFileAttributesA(file, FILE_ATTRIBUTE_READONLY);
            EXPECT_TRUE(platform::OwnedByThisUser(std::string(file)));
        }
        const std::string settings = platform::SettingsFilePath();
        const std::string log = platform::EventLogPath();
        if (c.inTheRoot) {
            EXPECT_EQ(settings, kClassicSettings);
            EXPECT_EQ(log, kClassicLog);
        } else {
            EXPECT_TRUE(InOwnFolder(settings, "koltpinger.ini")) << settings;
            EXPECT_TRUE(InOwnFolder(log, "KoltPinger.log")) << log;
        }
        for (const char* file : {kClassicSettings, kClassicLog}) {
            EXPECT_EQ(fs::exists(file), c.present) << file;
            SetFileAttributesA(file, FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(file);
        }
    }
}

// Where the root of C: is shared, another user's settings file and log
// there are never taken for this user's, not even where everyone may write
// them: this user's own go to the user's folder, and saving the settings
// leaves the other user's files as they were.
TEST(WindowsPaths, AnotherUsersFilesInTheRootAreLeftAlone) {
    if (Env("KOLT_TEST_C_ROOT") != "another-users-files") GTEST_SKIP() << "needs the run with another user's files in C:";
    ASSERT_TRUE(fs::exists(kClassicSettings) && fs::exists(kClassicLog)) << "the script leaves them there";
    const std::string theirSettings = ReadBytes(kClassicSettings);
    const std::string theirLog = ReadBytes(kClassicLog);
    EXPECT_FALSE(platform::OwnedByThisUser(std::string(kClassicSettings)));
    EXPECT_FALSE(platform::OwnedByThisUser(std::string(kClassicLog)));

    const std::string settings = platform::SettingsFilePath();
    const std::string log = platform::EventLogPath();
    EXPECT_TRUE(InOwnFolder(settings, "koltpinger.ini")) << settings;
    EXPECT_TRUE(InOwnFolder(log, "KoltPinger.log")) << log;
    std::string reason;
    EXPECT_TRUE(platform::ReplaceFileContent(settings, "[Ruduzo]\r\nHumanName=MINE\r\n", reason)) << reason;
    EXPECT_EQ(ReadBytes(kClassicSettings), theirSettings);
    EXPECT_EQ(ReadBytes(kClassicLog), theirLog);
    EXPECT_EQ(ReadBytes(settings), "[Ruduzo]\r\nHumanName=MINE\r\n");
    EXPECT_TRUE(platform::OwnedByThisUser(settings));
}

// A standard user often cannot create files in the root of C:; a file
// that is not there then lives in a folder of the program's own under the
// local application data, which the program can write. The script leaves
// an event log of this user's in the read-only root that can itself be
// written: that one stays where it is.
TEST(WindowsPaths, AFolderOfItsOwnUnderLocalAppDataWhenTheRootIsReadOnly) {
    if (!CRootReadOnly()) GTEST_SKIP() << "needs the run with the root of C: read only";
    const std::string settings = platform::SettingsFilePath();
    EXPECT_TRUE(InOwnFolder(settings, "koltpinger.ini")) << settings;
    EXPECT_TRUE(CanWriteBeside(settings)) << settings;

    ASSERT_TRUE(fs::exists(kClassicLog)) << "the script leaves a writable one there";
    EXPECT_EQ(platform::EventLogPath(), kClassicLog);
}

// The script runs these in New York's zone, where summer time applies.
TEST(WindowsClock, LocalTimeFollowsTheZoneAndItsSummerTime) {
    if (Env("TZ") != "America/New_York") GTEST_SKIP() << "needs TZ=America/New_York (set by the test script)";
    struct Case {
        Seconds t;
        LocalDateTime local;
    };
    const Case cases[] = {
        {1'000'000'000, {2001, 9, 8, 21, 46, 40}},   // summer: UTC-4
        {1'007'575'389, {2001, 12, 5, 13, 3, 9}},    // winter: UTC-5
        {946'684'799, {1999, 12, 31, 18, 59, 59}},   // the turn of the year, UTC
    };
    for (const Case& c : cases) {
        const LocalDateTime got = platform::LocalTimeOf(c.t);
        EXPECT_EQ(FormatTimestamp(got, {}), FormatTimestamp(c.local, {})) << c.t;
    }
}

TEST(WindowsClock, TimestampUsesTheLocaleSeparators) {
    const platform::DateTimeSeparators sep = platform::LocaleSeparators();
    EXPECT_FALSE(sep.date.empty());
    EXPECT_FALSE(sep.time.empty());
    const std::string text = FormatTimestamp({2001, 12, 5, 14, 3, 9}, sep);
    EXPECT_EQ(text, "12" + sep.date + "05" + sep.date + "2001 14" + sep.time + "03" + sep.time + "09");
    if (Env("LANG").rfind("en_US", 0) == 0) EXPECT_EQ(text, "12/05/2001 14:03:09");
}

}  // namespace
}  // namespace kolt::test
