#include "app/base/contrast_colour.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kolt {

namespace {

// x to the power 2.4 for x in [0, 1]: x squared times the fifth root of x
// squared, the root by Newton's method from above, which only falls until
// it reaches the last bit. A constant expression, unlike std::pow, so the
// table below is made by the compiler: the window's start-up then never
// reaches into the maths library's power tables, which stayed resident
// (a quarter of a megabyte) for four colours.
constexpr double PowerTwoPointFour(double x) {
    const double square = x * x;
    if (square == 0) return 0;
    double root = 1;  // at or above the fifth root, as square <= 1
    for (int step = 0; step < 200; ++step) {
        const double fourth = root * root * root * root;
        const double next = root - (root - square / fourth) / 5;
        if (!(next < root)) break;
        root = next;
    }
    return square * root;
}

// The sRGB channel values 0..255, linear.
constexpr std::array<double, 256> MakeLinearTable() {
    std::array<double, 256> table{};
    for (int channel = 0; channel < 256; ++channel) {
        const double c = channel / 255.0;
        table[channel] = c <= 0.04045 ? c / 12.92 : PowerTwoPointFour((c + 0.055) / 1.055);
    }
    return table;
}
constexpr std::array<double, 256> kLinear = MakeLinearTable();

double Linear(int channel) { return kLinear[std::clamp(channel, 0, 255)]; }

double Luminance(Rgb c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

Rgb Mix(Rgb from, Rgb to, double share) {
    const auto channel = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

constexpr double kReadable = 4.5;
constexpr double kMostFade = 0.3;  // how far disabled text goes towards the background

}  // namespace

double Contrast(Rgb a, Rgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb TextOn(Rgb background) {
    constexpr Rgb black{0, 0, 0};
    constexpr Rgb white{255, 255, 255};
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
