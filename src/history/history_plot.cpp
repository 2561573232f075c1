#include "history/history_plot.h"

#include <algorithm>

#include "app/base/text.h"

namespace kolt::history {

namespace {

constexpr int kPad = 4;

// Where time t lies across [left, left + width).
struct TimeAxis {
    Seconds from;
    Seconds to;
    int left;
    int width;
    int X(Seconds t) const {
        if (to <= from) return left;
        const long long offset = static_cast<long long>(t - from) * width / (to - from);
        return left + static_cast<int>(std::clamp<long long>(offset, 0, width));
    }
};

// The ticks along the time: every three hours on a day, every midnight on
// a week, every fifth midnight on a month (local time).
std::vector<Seconds> Ticks(const HistoryView& view, const Clock& clock) {
    std::vector<Seconds> ticks;
    if (view.range == HistoryRange::Day) {
        Seconds t = view.from - view.from % 3600 + 3600;
        for (; t < view.to; t += 3600) {
            if (clock.local(t).hour % 3 == 0) ticks.push_back(t);
        }
        return ticks;
    }
    const int every = view.range == HistoryRange::Week ? 1 : 5;
    int n = 0;
    std::vector<Seconds> days;
    for (Seconds d = NextLocalDay(clock, LocalDayStart(clock, view.from)); d < view.to; d = NextLocalDay(clock, d))
        days.push_back(d);
    // Counted back from the newest, so today's midnight always has its label.
    for (auto it = days.rbegin(); it != days.rend(); ++it, ++n) {
        if (n % every == 0) ticks.push_back(*it);
    }
    std::reverse(ticks.begin(), ticks.end());
    return ticks;
}

std::string TickText(const HistoryView& view, Seconds t, const Clock& clock, const platform::DateTimeSeparators& sep) {
    const LocalDateTime l = clock.local(t);
    if (view.range == HistoryRange::Day) return TwoDigits(l.hour) + sep.time + TwoDigits(l.minute);
    return TwoDigits(l.month) + sep.date + TwoDigits(l.day);
}

void AddFrame(PlotGeometry& g, const PlotRect& r, Rgb colour) {
    g.rects.push_back({r.left, r.top, r.width, 1, colour});
    g.rects.push_back({r.left, r.top + r.height - 1, r.width, 1, colour});
    g.rects.push_back({r.left, r.top, 1, r.height, colour});
    g.rects.push_back({r.left + r.width - 1, r.top, 1, r.height, colour});
}

// A span as a column of the time axis, at least `least` pixels wide, inside
// the frame drawn round the axis (its first and last pixel).
PlotRect Column(const TimeAxis& axis, const Span& s, int top, int height, int least, Rgb colour) {
    const int first = axis.left + 1;
    const int end = axis.left + axis.width - 1;
    int left = std::clamp(axis.X(s.start), first, end);
    int right = std::clamp(axis.X(s.end), first, end);
    if (right - left < least) {
        const int centre = (left + right) / 2;
        left = std::max(first, centre - least / 2);
        right = std::min(end, left + least);
        left = std::max(first, std::min(left, right - least));
    }
    return {left, top, std::max(right - left, 0), height, colour};
}

}  // namespace

PlotGeometry PlanTimeline(const HistoryView& view, int width, int height, PlotFont font, const Clock& clock,
                          const platform::DateTimeSeparators& sep) {
    using namespace plot_colours;
    PlotGeometry g;
    g.rects.push_back({0, 0, width, height, kBackground});

    // Room for "100%" on the left, the time labels at the bottom.
    const int left = kPad + 4 * font.digitWidth + font.digitWidth + kPad;
    const int right = width - kPad - 2 * font.digitWidth;  // half a label beyond the last tick
    const int bandHeight = std::max(10, height / 9);
    g.band = {left, kPad, std::max(right - left, 1), bandHeight, kUnwatched};
    const int chartTop = g.band.top + g.band.height + kPad + font.lineHeight / 2;
    const int chartBottom = height - kPad - font.lineHeight - 3;
    g.chart = {left, chartTop, g.band.width, std::max(chartBottom - chartTop, 1), kBackground};
    const TimeAxis axis{view.from, view.from + SpecOf(view.range).length, g.band.left, g.band.width};

    // The band: grey, then green where a run went on, red over it where the
    // line was down.
    g.rects.push_back(g.band);
    for (const Span& run : view.runs) g.rects.push_back(Column(axis, run, g.band.top, g.band.height, 1, kUp));
    for (const Span& down : view.outages) {
        g.rects.push_back(Column(axis, down, g.band.top, g.band.height, kLeastOutageWidth, kDown));
        g.rects.push_back(Column(axis, down, g.chart.top, g.chart.height, kLeastOutageWidth, kDownShade));
    }

    // The scale: 0, 50 and 100%, and the ticks of time.
    const auto yOf = [&g](long long answered, long long sent) {
        return g.chart.top + g.chart.height - 1 -
               static_cast<int>(answered * (g.chart.height - 1) / std::max<long long>(sent, 1));
    };
    for (const int percent : {0, 50, 100}) {
        const int y = yOf(percent, 100);
        g.rects.push_back({g.chart.left, y, g.chart.width, 1, kGrid});
        g.texts.push_back({g.chart.left - kPad, y - font.lineHeight / 2, NumberText(percent) + "%",
                           layout::Align::Right});
    }
    for (const Seconds t : Ticks(view, clock)) {
        const int x = axis.X(t);
        g.rects.push_back({x, g.chart.top, 1, g.chart.height, kGrid});
        g.rects.push_back({x, g.band.top + g.band.height, 1, kPad, kFrame});
        g.texts.push_back({x, g.chart.top + g.chart.height + 2, TickText(view, t, clock, sep), layout::Align::Centre});
    }
    AddFrame(g, g.chart, kFrame);
    AddFrame(g, g.band, kFrame);

    // The share answered, one point per bin that sent pings, broken where
    // none were sent.
    const Seconds bin = SpecOf(view.range).bin;
    PlotLine line{{}, kShare, 1};
    for (const PingCount& b : view.bins) {
        if (b.sent <= 0) {
            if (!line.points.empty()) g.lines.push_back(std::move(line));
            line = PlotLine{{}, kShare, 1};
            continue;
        }
        const PlotPoint p{(axis.X(b.at) + axis.X(b.at + bin)) / 2, yOf(b.answered, b.sent)};
        if (line.points.empty() || !(line.points.back() == p)) line.points.push_back(p);
    }
    if (!line.points.empty()) g.lines.push_back(std::move(line));
    return g;
}

}  // namespace kolt::history
