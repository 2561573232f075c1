/*
 * Tests the Linux start-at-login switch against a private XDG_CONFIG_HOME. Set(true) writes an
 * autostart desktop entry under that folder, Set(false) removes it, and IsOn reads whatever entry
 * is there. PrivateConfigHome swaps the variable for one test and restores the earlier value, or
 * unsets it, in its destructor. It is therefore built before MakeStartAtLogin and outlives every
 * use of the object.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/start_at_login.h"
#include "fakes.h"

namespace kolt::test {
namespace {

// Points XDG_CONFIG_HOME at a temporary folder for the test's length.
class PrivateConfigHome {
public:
    explicit PrivateConfigHome(const std::string& folder) {
        // Only a set variable is remembered; an unset one leaves old_ empty, so the destructor
        // unsets it rather than setting it to an empty string.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~PrivateConfigHome() {
        if (old_) {
            ::setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
    }

private:
    std::optional<std::string> old_;
};

TEST(StartAtLoginLinux, WritesAndRemovesTheAutostartEntry) {
    TempDir dir;
    const std::string config = dir.File("config/nested");  // created when missing
    PrivateConfigHome home(config);
    const std::string entry = config + "/autostart/koltpinger.desktop";

    const auto login = MakeStartAtLogin("/usr/bin/koltpinger");
    EXPECT_FALSE(login->IsOn());
    ASSERT_TRUE(login->Set(true));
    EXPECT_TRUE(login->IsOn());
    EXPECT_EQ(ReadFile(entry), AutostartDesktopEntry("/usr/bin/koltpinger"));
    EXPECT_TRUE(login->Set(true));  // again: still one entry, the same
    EXPECT_EQ(ReadFile(entry), AutostartDesktopEntry("/usr/bin/koltpinger"));

    ASSERT_TRUE(login->Set(false));
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(login->IsOn());
    EXPECT_TRUE(login->Set(false));  // nothing there to remove is no failure
    EXPECT_TRUE(std::filesystem::is_empty(config + "/autostart"));
}

// The entry is rewritten by hand between calls, so IsOn is shown to read the file each time rather
// than a state kept since the last Set.
TEST(StartAtLoginLinux, TheMarkFollowsWhatIsThere) {
    TempDir dir;
    PrivateConfigHome home(dir.path().string());
    const auto login = MakeStartAtLogin("/usr/bin/koltpinger");
    std::filesystem::create_directories(dir.path() / "autostart");
    const std::string entry = dir.File("autostart/koltpinger.desktop");
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nExec=koltpinger\n";
    EXPECT_TRUE(login->IsOn());  // put there by hand
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nExec=koltpinger\nHidden=true\n";
    EXPECT_FALSE(login->IsOn());  // the session manager skips a hidden entry
    ASSERT_TRUE(login->Set(true));
    EXPECT_TRUE(login->IsOn());
}

TEST(StartAtLoginLinux, AFolderThatCannotBeMadeIsReported) {
    TempDir dir;
    std::ofstream(dir.File("plainfile")) << "x";
    PrivateConfigHome home(dir.File("plainfile"));  // a file where the folder should be
    const auto login = MakeStartAtLogin("/usr/bin/koltpinger");
    // Making the autostart folder beneath a regular file fails, so Set returns false and no entry
    // exists for IsOn to find.
    EXPECT_FALSE(login->Set(true));
    EXPECT_FALSE(login->IsOn());
}

}  // namespace
}  // namespace kolt::test
