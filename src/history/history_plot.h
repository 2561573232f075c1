// The History window's timeline as shapes in pixels, worked out here and
// drawn as they are by each front end's painter: a band across the top,
// green while the line was up, red while it was down and grey where the
// program did not watch; under it the share of pings answered per minute
// or hour as a line on a 0 to 100% scale, the outages shaded behind it,
// and the time along the bottom.
#pragma once

#include <string>
#include <vector>

#include "app/base/app_state.h"
#include "app/base/clock.h"
#include "app/base/platform.h"
#include "app/base/window_layout.h"
#include "history/history_view.h"

namespace kolt::history {

namespace plot_colours {
inline constexpr Rgb kBackground{255, 255, 255};
inline constexpr Rgb kUp{0, 190, 0};
inline constexpr Rgb kDown{220, 0, 0};
inline constexpr Rgb kUnwatched{200, 200, 200};
inline constexpr Rgb kDownShade{255, 205, 205};
inline constexpr Rgb kGrid{225, 225, 225};
inline constexpr Rgb kFrame{128, 128, 128};
inline constexpr Rgb kShare{0, 0, 128};
inline constexpr Rgb kText{0, 0, 0};
}  // namespace plot_colours

struct PlotPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};

struct PlotRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    Rgb colour;
};

// A line of one point is drawn as a dot.
struct PlotLine {
    std::vector<PlotPoint> points;
    Rgb colour;
    int width = 1;
};

// A text whose top edge is at y; x is its left edge, centre or right edge.
struct PlotText {
    int x = 0;
    int y = 0;
    std::string text;
    layout::Align align = layout::Align::Left;
    Rgb colour = plot_colours::kText;
};

// Drawn in this order: the rectangles, the lines, the texts.
struct PlotGeometry {
    std::vector<PlotRect> rects;
    std::vector<PlotLine> lines;
    std::vector<PlotText> texts;
    PlotRect band;   // where the up/down band lies
    PlotRect chart;  // where the share is drawn
};

// What the painter's font measures: a line's height and the widest digit.
struct PlotFont {
    int lineHeight = 13;
    int digitWidth = 7;
};

// The outages narrower than this many pixels are drawn this wide, so a
// short one still shows on a month.
inline constexpr int kLeastOutageWidth = 2;

PlotGeometry PlanTimeline(const HistoryView& view, int width, int height, PlotFont font, const Clock& clock,
                          const platform::DateTimeSeparators& sep);

}  // namespace kolt::history
