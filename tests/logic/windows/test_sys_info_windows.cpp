// The system information launcher against registry values planted with
// reg.exe. It writes to HKLM, so it runs only under wine, whose prefix the
// test script makes for the run and throws away.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "about/sys_info.h"
#include "this_programs_folder.h"

namespace kolt::test {
namespace {

namespace fs = std::filesystem;

// The launcher's two registry sources: the PATH value under kToolKey, and the MSINFO value under
// kLocationKey.
const std::string kToolKey = R"(HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO)";
const std::string kLocationKey = R"(HKLM\SOFTWARE\Microsoft\Shared Tools Location)";

// Wine's ntdll exports wine_get_version and Windows' does not, so its presence marks a run under
// wine.
bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Runs reg.exe with the arguments and returns its exit code.
DWORD Reg(const std::string& arguments) {
    // reg.exe is found through the search path and started without a console window.
    std::string commandLine = "reg.exe " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process)) {
        // ~0 marks a reg.exe that never started, so it can never pass for the 0 that Plant
        // requires.
        return ~DWORD{0};
    }
    // The wait is at most 30 s. A reg.exe still running then reports STILL_ACTIVE rather than 0.
    WaitForSingleObject(process.hProcess, 30'000);
    DWORD code = ~DWORD{0};
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// Polls every 50 ms until the deadline, then checks once more, so a file made during the last
// sleep still counts.
bool AppearsWithin(const fs::path& file, DWORD ms) {
    const ULONGLONG deadline = GetTickCount64() + ms;
    while (GetTickCount64() < deadline) {
        if (fs::exists(file)) return true;
        Sleep(50);
    }
    return fs::exists(file);
}

struct Planting {
    const char* key;   // "tool" or "location"
    const char* type;  // REG_SZ, REG_DWORD, REG_BINARY
    std::string data;  // $TOOL, $WITH and $EMPTY stand for the folders below
};

struct LauncherCase {
    const char* what;
    std::vector<Planting> values;
    bool launched;
    const char* started;  // the program expected to run, or nullptr
};

class SysInfoLauncher : public ::testing::Test {
protected:
    // The marker tool is copied as the tool itself at the root, and as MSINFO32.EXE into "with
    // tool". "no tool" stays empty.
    void SetUp() override {
        if (!UnderWine()) GTEST_SKIP() << "plants values under HKLM: only in a throwaway wine prefix";
        // Blanks in every folder name: the launcher must quote what it runs.
        root_ = fs::temp_directory_path() / ("kolt sys info " + std::to_string(GetCurrentProcessId()));
        fs::create_directories(root_ / "with tool");
        fs::create_directories(root_ / "no tool");
        const fs::path marker = ThisProgramsFolder() / "kolt_marker_tool.exe";
        ASSERT_TRUE(fs::exists(marker)) << marker;
        fs::copy_file(marker, root_ / "sys info.exe", fs::copy_options::overwrite_existing);
        fs::copy_file(marker, root_ / "with tool" / "MSINFO32.EXE", fs::copy_options::overwrite_existing);
        Clear();
    }
    void TearDown() override {
        // A skipped SetUp leaves root_ empty, so there is nothing to clear or remove.
        if (root_.empty()) return;
        Clear();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Deletes the whole tool key but only the MSINFO value of the location key. Exit codes are
    // ignored, since absent entries are the normal case.
    void Clear() {
        Reg("delete \"" + kToolKey + "\" /f");
        Reg("delete \"" + kLocationKey + "\" /v MSINFO /f");
    }

    // Replaces the first occurrence of each placeholder, e.g. "$TOOL.missing" becomes root_/sys
    // info.exe.missing, a path to no file.
    std::string Expand(std::string data) const {
        const std::pair<const char*, fs::path> names[] = {
            {"$TOOL", root_ / "sys info.exe"}, {"$WITH", root_ / "with tool"}, {"$EMPTY", root_ / "no tool"}};
        for (const auto& [name, path] : names) {
            if (const auto at = data.find(name); at != std::string::npos) data.replace(at, 5, path.string());
        }
        return data;
    }

    void Plant(const Planting& p) {
        // "tool" selects kToolKey and its PATH value; any other key selects kLocationKey and
        // MSINFO.
        const std::string key = std::string(p.key) == "tool" ? kToolKey : kLocationKey;
        const std::string value = std::string(p.key) == "tool" ? "PATH" : "MSINFO";
        // The data is quoted because the expanded paths contain blanks, and /f overwrites without
        // asking.
        ASSERT_EQ(Reg("add \"" + key + "\" /v " + value + " /t " + p.type + " /d \"" + Expand(p.data) + "\" /f"), 0u)
            << p.key << " " << p.type << " " << p.data;
    }

    fs::path root_;
};

TEST_F(SysInfoLauncher, FollowsTheRegistryToTheTool) {
    const LauncherCase cases[] = {
        {"nothing registered", {}, false, nullptr},
        {"the tool's own path", {{"tool", "REG_SZ", "$TOOL"}}, true, "$TOOL"},
        {"a path that is no file stops there",
         {{"tool", "REG_SZ", "$TOOL.missing"}, {"location", "REG_SZ", "$WITH"}}, false, nullptr},
        {"the folder that holds MSINFO32.EXE", {{"location", "REG_SZ", "$WITH"}}, true, "$WITH\\MSINFO32.EXE"},
        {"a folder without it", {{"location", "REG_SZ", "$EMPTY"}}, false, nullptr},
        {"a path of another type reads as empty and stops there",
         {{"tool", "REG_BINARY", "0102"}, {"location", "REG_SZ", "$WITH"}}, false, nullptr},
        {"a number in place of the path", {{"tool", "REG_DWORD", "261"}, {"location", "REG_SZ", "$WITH"}}, false,
         nullptr},
    };
    for (const LauncherCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty registry so that only its own values are planted.
        Clear();
        for (const Planting& p : c.values) Plant(p);
        EXPECT_EQ(LaunchSysInfoTool(), c.launched);
        // A started program shows itself by a file named after it plus ".ran", which may appear
        // only after the launch returns.
        if (c.started != nullptr) {
            EXPECT_TRUE(AppearsWithin(Expand(c.started) + ".ran", 10'000)) << "not started: " << Expand(c.started);
        }
        // Whatever ran, ran once; nothing else was started.
        for (const fs::path& program : {root_ / "sys info.exe", root_ / "with tool" / "MSINFO32.EXE"}) {
            fs::path marker = program;
            marker += ".ran";
            // Every marker except the expected program's must be absent. All are then deleted so
            // the next case starts clean.
            if (c.started == nullptr || fs::path(Expand(c.started)) != program) {
                EXPECT_FALSE(fs::exists(marker)) << "started: " << program;
            }
            std::error_code ignored;
            fs::remove(marker, ignored);
        }
    }
}

}  // namespace
}  // namespace kolt::test
