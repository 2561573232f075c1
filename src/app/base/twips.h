// Window layouts are written in twips (1/1440 inch), the unit the program's
// forms were always designed in; Qt wants pixels.
#pragma once

namespace kolt {

inline constexpr int kTwipsPerPixel = 15;  // 96 dots per inch

// Whole pixels, rounded down, so n rows of h twips never need more pixels
// than a box of n * h twips. A positive length never vanishes: one twip
// still gives one pixel, so a hairline drawn as a 1-twip row stays visible.
constexpr int TwipsToPixels(int twips) {
    if (twips > 0 && twips < kTwipsPerPixel) return 1;
    return twips / kTwipsPerPixel;
}

}  // namespace kolt
