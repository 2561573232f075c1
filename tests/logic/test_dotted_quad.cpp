// Dotted-quad addresses, read the same strict way by the command line and
// the probe.
#include <gtest/gtest.h>

#include <string>

#include "app/base/dotted_quad.h"

namespace kolt::test {
namespace {

TEST(DottedQuad, AcceptsOnlyFourPlainDecimalNumbersUpTo255) {
    EXPECT_EQ(ParseDottedQuad("0.0.0.0"), 0u);
    EXPECT_EQ(ParseDottedQuad("127.0.0.1"), 0x7F000001u);
    EXPECT_EQ(ParseDottedQuad("198.51.100.10"), 0xC633640Au);
    EXPECT_EQ(ParseDottedQuad("255.255.255.255"), 0xFFFFFFFFu);
    const std::string bad[] = {
        "",          "localhost", "1.2.3.x",   "1.2.3",       "1.2.3.4.5", "256.1.1.1",   "1.2.3.256",
        "1.2.3.1000", "01.2.3.4", "010.0.0.1", "1.2.3.04",  "1.00.3.4",    " 1.2.3.4",  "1.2.3.4 ",    "1. 2.3.4",
        "1.2 .3.4",  "0x7f.0.0.1", "0x7f000001", "2130706433", "+1.2.3.4", "-1.2.3.4",    "1..3.4",
        "1.2.3.",    ".1.2.3",    "1.2.3.4\n", std::string("1.2.3.4\0", 8), "1,2,3,4",
    };
    for (const std::string& text : bad) EXPECT_EQ(ParseDottedQuad(text), std::nullopt) << '"' << text << '"';
}

// Formatting writes each byte as plain decimal, so parsing and then formatting returns the
// original text.
TEST(DottedQuad, FormatsWhatItParses) {
    for (const char* text : {"0.0.0.0", "1.22.133.254", "255.255.255.255"}) {
        EXPECT_EQ(FormatDottedQuad(*ParseDottedQuad(text)), text);
    }
}

}  // namespace
}  // namespace kolt::test
