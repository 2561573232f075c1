// The About box's links behave alike in every front end: the hover colour
// is drawn from the program's random source, red first, never blue.
#include <gtest/gtest.h>

#include "about/about_links.h"
#include "fakes.h"

namespace kolt::test {
namespace {

TEST(AboutLinks, TheHoverColourDrawsRedThenGreenAndHasNoBlue) {
    struct Case {
        float red;
        float green;
        Rgb expected;
    };
    for (const Case& c : {Case{0.0f, 0.999f, Rgb{1, 255, 0}}, Case{0.5f, 0.1f, Rgb{128, 26, 0}}}) {
        FakeRandom random;
        random.script = {c.red, c.green};
        const Rgb colour = LinkHoverColour(random);
        EXPECT_EQ(colour, c.expected) << c.red << " " << c.green;
    }
}

}  // namespace
}  // namespace kolt::test
