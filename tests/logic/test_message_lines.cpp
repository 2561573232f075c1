// The main window's message box as lines: newest on top, CR LF between
// lines, and a bound that keeps a run of days as small as a run of minutes.
#include <gtest/gtest.h>

#include <string>

#include "app/message_lines.h"

namespace kolt {
namespace {

// A separator at the very end leaves an empty last line, so "a\nb\n" has three lines. Empty text
// is still one empty line. Lines always join with CR LF, whichever separator they were split on.
TEST(MessageLines, TextsSplitAtCrLfOrLfAndJoinWithCrLf) {
    struct {
        std::string text;
        std::size_t lines;
        std::string joined;
    } const cases[] = {
        {"", 1, ""},
        {"Bye", 1, "Bye"},
        {"a\r\nb", 2, "a\r\nb"},
        {"a\nb\n", 3, "a\r\nb\r\n"},
        {" \r\n\r\nThere is", 3, " \r\n\r\nThere is"},
    };
    for (const auto& c : cases) {
        MessageLines lines;
        lines.Set(c.text);
        EXPECT_EQ(lines.lines().size(), c.lines) << c.text;
        EXPECT_EQ(lines.Joined(), c.joined) << c.text;
    }
}

// Append continues the bottom line with no break unless its text holds one; Prepend puts a new
// line on top.
TEST(MessageLines, AppendContinuesTheLastLineAndPrependPutsLinesOnTop) {
    MessageLines lines;
    lines.Set("Are you connected to the internet?");
    lines.Append("  Yes");
    EXPECT_EQ(lines.Joined(), "Are you connected to the internet?  Yes");
    lines.Append("\r\nnext");
    lines.Prepend("newest");
    EXPECT_EQ(lines.Joined(), "newest\r\nAre you connected to the internet?  Yes\r\nnext");
}

// "a\r\n" ends in an empty bottom line, and that empty line is what gets replaced. A replacement
// with a break in it becomes several lines.
TEST(MessageLines, ReplaceLastPutsItsLinesInPlaceOfTheBottomOne) {
    struct {
        std::string text;
        std::string line;
        std::string joined;
    } const cases[] = {
        {"a\r\nb\r\nchecked again at 06:45:20.", "off", "a\r\nb\r\noff"},
        {"only", "off", "off"},
        {"", "off", "off"},
        {"a\r\n", "x\r\ny", "a\r\nx\r\ny"},
    };
    for (const auto& c : cases) {
        MessageLines lines;
        lines.Set(c.text);
        lines.ReplaceLast(c.line);
        EXPECT_EQ(lines.Joined(), c.joined) << c.text;
    }
}

TEST(MessageLines, KeepsTheNewestLinesUpToItsBound) {
    MessageLines lines;
    lines.Set("oldest");
    std::size_t dropped = 0;
    // Prepend returns how many lines fell off the bottom. One line plus kCapacity + 10 new ones is
    // kCapacity + 11 lines, so 11 are dropped.
    for (std::size_t i = 0; i < MessageLines::kCapacity + 10; ++i) dropped += lines.Prepend(std::to_string(i));
    EXPECT_EQ(lines.lines().size(), MessageLines::kCapacity);
    EXPECT_EQ(dropped, 11u);  // "oldest" and the ten first pings
    EXPECT_EQ(lines.lines().front(), std::to_string(MessageLines::kCapacity + 9));
    // Values 0 to 9 were dropped, so "10" is the oldest line kept.
    EXPECT_EQ(lines.lines().back(), "10");

    // Set is bounded too: kCapacity + 5 line feeds make kCapacity + 6 empty lines, cut down to
    // kCapacity.
    lines.Set(std::string(MessageLines::kCapacity + 5, '\n'));
    EXPECT_EQ(lines.lines().size(), MessageLines::kCapacity);
}

}  // namespace
}  // namespace kolt
