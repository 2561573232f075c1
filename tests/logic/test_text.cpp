// The shared text helpers.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kolt::test
