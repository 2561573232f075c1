// Window layouts are written in twips (1/1440 inch): a unit independent of
// the screen, so one table of numbers serves every front end and every
// display; screens want pixels.
#pragma once

namespace kolt {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kBaseDpi = 96;
inline constexpr int kTwipsPerPixel = kTwipsPerInch / kBaseDpi;  // 15 at 96 dots per inch

// Whole pixels at `dpi` dots per inch, rounded down, so n rows of h twips
// never need more pixels than a box of n * h twips. A positive length never
// vanishes: one twip still gives one pixel, so a hairline drawn as a 1-twip
// row stays visible.
constexpr int TwipsToPixelsAt(int twips, int dpi) {
    const long long scaled = static_cast<long long>(twips) * dpi / kTwipsPerInch;
    if (twips > 0 && scaled == 0) return 1;
    return static_cast<int>(scaled);
}

// At 96 dots per inch: the logical pixels of a toolkit that scales for the
// screen by itself.
constexpr int TwipsToPixels(int twips) { return TwipsToPixelsAt(twips, kBaseDpi); }

// A length on a screen of `dpi` dots per inch, back in twips.
constexpr int PixelsToTwipsAt(int pixels, int dpi) {
    return static_cast<int>(static_cast<long long>(pixels) * kTwipsPerInch / dpi);
}

}  // namespace kolt
