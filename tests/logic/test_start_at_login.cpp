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

TEST(StartAtLoginEntry, TheEntryStartsTheProgramWithStart) {
    const std::string entry = AutostartDesktopEntry("/opt/my apps/koltpinger");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    for (const char* line : {"\nType=Application\n", "\nName=Kolt Ruduzo\n",
                             "\nExec=\"/opt/my apps/koltpinger\" --start\n", "\nIcon=koltpinger\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    EXPECT_EQ(RunKeyCommand("C:\\Program Files\\Kolt\\koltpinger.exe"),
              "\"C:\\Program Files\\Kolt\\koltpinger.exe\" --start");
}

}  // namespace
}  // namespace kolt
