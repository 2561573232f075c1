/*
 * Picks text colours for a background by contrast ratio: channels are linearized, weighted into
 * luminance and compared as a ratio from 1 to 21; normal text takes black or white, whichever
 * contrasts more, and disabled text fades towards the background only as far as it still reads.
 */
#include "app/base/readable_text.h"

#include <algorithm>
#include <cmath>

namespace kolt {

namespace {

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

Rgb Mix(Rgb from, Rgb to, double share) {
    // Rounds to the nearest channel value, so black faded 0.3 towards white gives 76.5, which
    // becomes 77.
    const auto channel = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

constexpr double kReadable = 4.5;
constexpr double kMostFade = 0.3;  // how far disabled text goes towards the background

}  // namespace

double Contrast(Rgb a, Rgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The 0.05 keeps black on black at 1 rather than dividing by zero; white on black gives 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb TextOn(Rgb background) {
    constexpr Rgb black{0, 0, 0};
    constexpr Rgb white{255, 255, 255};
    // On a tie black wins.
    return Contrast(black, background) >= Contrast(white, background) ? black : white;
}

Rgb DisabledTextOn(Rgb background) {
    const Rgb text = TextOn(background);
    // The furthest fade, in steps of 5 %, that still reads.
    for (double share = kMostFade; share > 0; share -= 0.05) {
        const Rgb faded = Mix(text, background, share);
        if (Contrast(faded, background) >= kReadable) return faded;
    }
    return text;
}

}  // namespace kolt
