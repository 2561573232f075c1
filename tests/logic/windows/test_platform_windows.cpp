// Where the program keeps its files on Windows, and its clock and locale,
// under wine. tests/scripts/windows/run_logic_tests.sh runs these with the
// time zone and locale set below, and once more with the root of C: read
// only (KOLT_TEST_C_ROOT=read-only), as a standard user meets it.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/base/platform.h"
#include "app/base/timestamp.h"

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

TEST(WindowsPaths, TheRootOfCWhereItCanBeWritten) {
    if (CRootReadOnly()) GTEST_SKIP() << "this run has the root of C: read only";
    EXPECT_EQ(platform::SettingsFilePath(), "c:\\koltpinger.ini");
    EXPECT_EQ(platform::EventLogPath(), "c:\\KoltPinger.log");
}

// A standard user often cannot create files in the root of C:; a file
// that is not there then lives in a folder of the program's own under the
// local application data, which the program can write. The script leaves
// an event log in the read-only root that can itself be written: that one
// stays where it is.
TEST(WindowsPaths, AFolderOfItsOwnUnderLocalAppDataWhenTheRootIsReadOnly) {
    if (!CRootReadOnly()) GTEST_SKIP() << "needs the run with the root of C: read only";
    const std::string base = LocalAppData();
    ASSERT_FALSE(base.empty());
    const std::string settings = platform::SettingsFilePath();
    const fs::path p(settings);
    EXPECT_EQ(p.filename().string(), "koltpinger.ini");
    EXPECT_EQ(fs::path(base).compare(p.parent_path().parent_path()), 0) << settings << " is not in a folder under " << base;
    EXPECT_TRUE(CanWriteBeside(settings)) << settings;

    ASSERT_TRUE(fs::exists("c:\\KoltPinger.log")) << "the script leaves a writable one there";
    EXPECT_EQ(platform::EventLogPath(), "c:\\KoltPinger.log");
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
