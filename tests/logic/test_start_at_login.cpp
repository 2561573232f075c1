/*
 * Tests the start-at-login pieces: how a path is quoted for the Exec line of a desktop entry, the
 * autostart entry and Run key command built from it, and the message that ChangeStartAtLogin gives
 * back. A local StartAtLogin subclass plays the system, so both ways a change can be refused are
 * checked.
 */
#include <gtest/gtest.h>

#include "app/start_at_login.h"

namespace kolt {
namespace {

TEST(StartAtLoginEntry, ExecArgumentsAreQuotedAndEscapedWhereNeeded) {
    struct Case {
        std::string argument;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"/usr/bin/koltpinger", "/usr/bin/koltpinger"},
        {"/opt/my apps/koltpinger", "\"/opt/my apps/koltpinger\""},
        // Inside quotes $ takes a backslash, which the string syntax doubles.
        {"/home/a$b/koltpinger", "\"/home/a\\\\$b/koltpinger\""},
        {"/home/a\"b/k", "\"/home/a\\\\\"b/k\""},
        {"/home/a\\b/k", "\"/home/a\\\\\\\\b/k\""},
        // A bare % would be read as a field code.
        {"/home/100%/k", "/home/100%%/k"},
        {"", "\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopExecArgument(c.argument), c.expected) << c.argument;
}

// The menu's click says which way the change failed, and nothing when the
// system took it.
TEST(StartAtLoginEntry, AChangeTheSystemRefusesIsToldWhichWayItFailed) {
    // Set keeps the old value and returns false while refuse is set, so the test controls whether
    // the system takes a change.
    struct Entry : StartAtLogin {
        bool refuse = false;
        bool on = false;
        bool IsOn() const override { return on; }
        bool Set(bool wanted) override {
            if (!refuse) on = wanted;
            return !refuse;
        }
    };
    Entry entry;
    EXPECT_EQ(ChangeStartAtLogin(entry, true), std::nullopt);
    EXPECT_TRUE(entry.on);
    entry.refuse = true;
    // The text depends on which way the change was asked: asking for false gives the "kept from
    // starting" message.
    EXPECT_EQ(ChangeStartAtLogin(entry, false), "Kolt Ruduzo could not be kept from starting at login.");
    // This asks for the opposite of the current value, as the earlier calls did.
    entry.on = false;
    EXPECT_EQ(ChangeStartAtLogin(entry, true), "Kolt Ruduzo could not be set to start at login.");
}

TEST(StartAtLoginEntry, TheEntryStartsTheProgramWithStart) {
    const std::string entry = AutostartDesktopEntry("/opt/my apps/koltpinger");
    // An rfind from position 0 checks that the entry starts with the header. Each other line is
    // only looked for, framed by newlines so that only a whole line matches.
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    for (const char* line : {"\nType=Application\n", "\nName=Kolt Ruduzo\n",
                             "\nExec=\"/opt/my apps/koltpinger\" --start\n", "\nIcon=koltpinger\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    // The path has spaces, so it is quoted, then --start is added, as in the Exec line above.
    EXPECT_EQ(RunKeyCommand("C:\\Program Files\\Kolt\\koltpinger.exe"),
              "\"C:\\Program Files\\Kolt\\koltpinger.exe\" --start");
}

}  // namespace
}  // namespace kolt
