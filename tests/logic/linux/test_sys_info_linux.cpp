// The Linux system information launcher: the first tool found on the given
// folders is started, and nothing is started when none is there.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "about/linux/sys_info_linux.h"

namespace kolt::test {
namespace {

namespace fs = std::filesystem;

// A private folder under the temporary directory, removed at the end.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "kolt-sysinfo-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

bool AppearsWithin(const fs::path& file, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (fs::exists(file)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return fs::exists(file);
}

TEST(SysInfoLinux, StartsTheFirstToolFound) {
    TempFolder bin;
    TempFolder out;
    ASSERT_FALSE(bin.path.empty());
    ASSERT_FALSE(out.path.empty());
    EXPECT_FALSE(LaunchFirstTool(SysInfoToolCandidates(), {bin.path.string()}));

    // Two candidates present: the one listed first wins.
    const std::vector<std::string> candidates = SysInfoToolCandidates();
    for (const std::string& name : {candidates.at(3), candidates.at(2)}) {
        const fs::path script = bin.path / name;
        std::ofstream(script) << "#!/bin/sh\ntouch '" << (out.path / name).string() << "'\n";
        chmod(script.c_str(), S_IRUSR | S_IWUSR | S_IXUSR);
    }
    EXPECT_TRUE(LaunchFirstTool(candidates, {bin.path.string()}));
    EXPECT_TRUE(AppearsWithin(out.path / candidates.at(2), std::chrono::seconds(5)));
    EXPECT_FALSE(fs::exists(out.path / candidates.at(3)));
}

}  // namespace
}  // namespace kolt::test
