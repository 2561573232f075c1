#include <gtest/gtest.h>

#include <cmath>

#include "app/base/contrast_colour.h"

namespace kolt {
namespace {

struct ColourCase {
    const char* name;
    Rgb background;
    bool fades;  // disabled text can differ from enabled text and still read
};

TEST(ContrastColour, EnabledAndDisabledTextReadOnEveryStatusColour) {
    const ColourCase cases[] = {
        {"idle yellow", colours::idle, true},   {"checking navy", colours::checking, true},
        {"running green", colours::running, true}, {"ending red", colours::ending, true},
        {"dialog grey", Rgb{240, 240, 240}, true},
    };
    for (const ColourCase& c : cases) {
        const Rgb enabled = TextOn(c.background);
        const Rgb disabled = DisabledTextOn(c.background);
        EXPECT_GE(Contrast(enabled, c.background), 4.5) << c.name;
        EXPECT_GE(Contrast(disabled, c.background), 4.5) << c.name;
        if (c.fades) EXPECT_FALSE(disabled == enabled) << c.name << ": disabled looks enabled";
    }
    // The system's own disabled grey, for comparison: unreadable on yellow.
    EXPECT_LT(Contrast(Rgb{160, 160, 160}, colours::idle), 2.5);
    EXPECT_TRUE(TextOn(colours::checking) == (Rgb{255, 255, 255}));
    EXPECT_TRUE(TextOn(colours::idle) == (Rgb{0, 0, 0}));
}

// The contrast is WCAG's to the last digits for every grey: each channel's
// linear value is the sRGB curve's.
TEST(ContrastColour, ContrastFollowsTheSrgbCurveForEveryChannelValue) {
    for (int v = 0; v <= 255; ++v) {
        const double c = v / 255.0;
        const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        const double expected = (linear + 0.05) / 0.05;
        EXPECT_NEAR(Contrast(Rgb{v, v, v}, Rgb{0, 0, 0}), expected, expected * 1e-12) << "grey " << v;
    }
}

}  // namespace
}  // namespace kolt
