// Notices in the main window's message box.
#include <gtest/gtest.h>

#include "fakes.h"
#include "ping/display_message.h"

namespace kolt::test {
namespace {

// Each case gets a fresh Harness with a fixed clock, so the one log line is that time, "-Kolt
// Ruduzo-" and the tidied message.
TEST(DisplayMessage, TidiesTheCallersArgumentsShowsOnRedAndLogs) {
    struct Case {
        std::string kind, title;
        std::optional<std::string> message;
        std::string wantKind, wantTitle, wantMessage;
    };
    // Lower-case "e" becomes "E", an unknown "X" becomes "E", a digit kind stays; an empty title
    // becomes "<< TITLE >>" but a lone space stays; a null or empty message becomes the warning
    // text.
    const std::vector<Case> cases{
        {"E", " ", "SITE IS OFFLINE", "E", " ", "SITE IS OFFLINE"},
        {"e", "", std::nullopt, "E", "<< TITLE >>", "<<Display Message Warning>> Message is Null"},
        {"Q", "t", "", "Q", "t", "<<Display Message Warning>> Message is Null"},
        {"3", "t", "x", "3", "t", "x"},
        {"X", "t", "x", "E", "t", "x"},
    };
    for (Case c : cases) {
        Harness h;
        h.state.loggingOn = true;
        h.clock.Set(2001, 12, 5, 14, 3, 9);
        DisplayMessage(h.ctx, c.kind, c.title, c.message, 1);
        EXPECT_EQ(c.kind, c.wantKind);
        EXPECT_EQ(c.title, c.wantTitle);
        // The arguments are passed by reference, so c itself is checked for the tidied kind, title
        // and message.
        EXPECT_EQ(c.message, c.wantMessage);
        EXPECT_EQ(h.view.text, c.wantMessage);
        EXPECT_EQ(h.view.messageBackground, colours::alarm);
        ASSERT_EQ(h.log.lines.size(), 1u);
        EXPECT_EQ(h.log.lines[0], "12/05/2001 14:03:09-Kolt Ruduzo-" + c.wantMessage);
    }
}

// Each pair maps a style number to its message box flags; every style without its own entry falls
// back to 64.
TEST(DisplayMessage, FailureBoxFlagsByStyle) {
    const std::vector<std::pair<int, int>> cases{{2, 292}, {3, 48}, {4, 4355}, {6, 36}, {9, 273},
                                                 {1, 64},  {5, 64}, {7, 64},   {8, 64}, {0, 64}};
    for (auto [style, flags] : cases) EXPECT_EQ(DisplayMessageBoxFlags(style), flags) << style;
}

}  // namespace
}  // namespace kolt::test
