#include <gtest/gtest.h>

#include "app/base/readable_text.h"

namespace kolt {
namespace {

struct ColourCase {
    const char* name;
    Rgb background;
    bool fades;  // disabled text can differ from enabled text and still read
};

TEST(ReadableText, EnabledAndDisabledTextReadOnEveryStatusColour) {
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

}  // namespace
}  // namespace kolt
