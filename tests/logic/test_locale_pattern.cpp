#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/base/locale_pattern.h"

namespace kolt::test {
namespace {

TEST(LocalePattern, TheFirstSeparatorOutsideAConversion) {
    struct Case {
        std::string_view pattern;
        std::string expected;
    };
    const Case cases[] = {
        {"%m/%d/%y", "/"},     {"%d.%m.%Y", "."},   {"%H:%M:%S", ":"},  {"%Y-%m-%d", "-"},
        {"%Ey年%m月", "?"},     // only multi-byte characters: none found
        {"%OH.%OM", "."},      {"%H %M", "?"},      {"", "?"},          {"%%", "?"},
        {"%EC/%Ey", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(SeparatorInPattern(c.pattern, "?"), c.expected) << c.pattern;
}

// A pattern that ends inside a conversion must not make the reader take
// the next byte in memory, here the "/" just past the end of the view.
TEST(LocalePattern, APatternEndingInAModifierReadsNothingBeyondItsEnd) {
    for (const std::string_view whole : {"%E/", "%O/", "%/", "%E:", "%dx%O."}) {
        const std::string_view cut = whole.substr(0, whole.size() - 1);
        EXPECT_EQ(SeparatorInPattern(cut, "?"), "?") << cut;
    }
}

}  // namespace
}  // namespace kolt::test
