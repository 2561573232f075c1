// The shared text helpers.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/base/text.h"

namespace kolt::test {
namespace {

TEST(CutToChars, NeverSplitsACharacter) {
    EXPECT_EQ(CutToChars("abcdef", 3), "abc");
    EXPECT_EQ(CutToChars("ab", 3), "ab");
    EXPECT_EQ(CutToChars("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", 4), "\xC3\xA9t\xC3\xA9 ");  // "été €"
}

TEST(TwoDigits, KeepsTheLastTwoDigitsWithALeadingZero) {
    const std::pair<int, const char*> cases[] = {{0, "00"}, {7, "07"}, {10, "10"}, {59, "59"}, {123, "23"}};
    for (const auto& [n, want] : cases) EXPECT_EQ(TwoDigits(n), want) << n;
}

TEST(UpperAscii, LeavesEverythingButAsciiLettersAlone) {
    EXPECT_EQ(UpperAscii("Ping - hello! \xC3\xA9"), "PING - HELLO! \xC3\xA9");
    EXPECT_EQ(UpperAscii("az{`@[AZ"), "AZ{`@[AZ");  // both ends of the letters, and their neighbours
}

TEST(WithoutControlChars, DropsLineBreaksTabsAndDelete) {
    EXPECT_EQ(WithoutControlChars("a\r\nb\tc\x7F d\xC3\xA9"), "abc d\xC3\xA9");
}

// What a hostile settings file or command line could put into a name, and
// what is left of it on any output: nothing a terminal would obey.
TEST(WithoutControlChars, LeavesNoTerminalCommand) {
    const std::pair<std::string, std::string> cases[] = {
        {"Ann", "Ann"},
        {"\x1B]2;owned\x07" "Ann", "]2;ownedAnn"},                // a title set by OSC, ended by BEL
        {"\x1B[2J\x1B[HAnn", "[2J[HAnn"},                       // clear the screen, cursor home
        {"Ann\x1B]8;;http://x\x1B\\", "Ann]8;;http://x\\"},    // a link, ended by ST
        {std::string("A\0nn", 4), "Ann"},                      // NUL
        {"A\xC2\x9B" "2Jnn", "A2Jnn"},                             // CSI as a UTF-8 C1 character
        {"A\xC2\x85nn", "Ann"},                                   // NEL, a line end of its own
        {"A\x9B" "2Jnn", "A2Jnn"},                                 // CSI as a byte of a single-byte page
        {"A\xC2nn", "A\xC2nn"},                                   // a broken character that commands nothing stays
        {"Jos\xC3\xA9 \xC2\xA0\xE2\x82\xAC", "Jos\xC3\xA9 \xC2\xA0\xE2\x82\xAC"},  // é, no-break space and € stay
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                   // beyond the first plane
        {"\x1B\x1B\x7F\r\n", ""},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(WithoutControlChars(text), shown) << testing::PrintToString(text);
}

}  // namespace
}  // namespace kolt::test
