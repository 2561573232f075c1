// The History window's view and timeline in numbers: the range's bins and
// days, every shape inside the plot, a short outage still visible on a
// month, the share's line broken where no pings went out.
#include <gtest/gtest.h>

#include <string>

#include "fakes.h"
#include "history/history_plot.h"
#include "history/history_view.h"

namespace kolt::test {
namespace {

using namespace kolt::history;

// Every time in these tests is an offset from this value: the morning data from +8 h, "now" at +10
// h 30 s.
constexpr Seconds kPlotDay0 = 999'993'600;  // 2001-09-09 00:00:00 UTC

// The first run starts at t and its check fails at t+3600, ending the run as CheckFailed. A
// resumed run starts at t+3630 and its check passes at t+3631. That makes one outage from t+3600
// to t+3631, 31 s long.
HistoryData PlotMorning() {
    HistoryData data;
    const Seconds t = kPlotDay0 + 8 * 3600;
    for (const Record& r :
         {SessionRecord(t), RunStartRecord(t, 0, false), CheckRecord(t + 1, 1, "h", true),
          CheckRecord(t + 3600, 3600, "h", false), RunEndRecord(t + 3600, 3600, RunEndReason::CheckFailed),
          RunStartRecord(t + 3630, 3630, true), CheckRecord(t + 3631, 3631, "h", true)}) {
        data.Add(r);
    }
    // The first hour has 60 minutes of 15 sent and 3 answered (20%). The second hour starts at
    // t+3660 with 12 of 15 (80%). The minute at t+3600 has no record, which is where nothing was
    // sent.
    for (Seconds m = t; m < t + 3600; m += 60) data.Add(MinuteRecord(m, 15, 3));
    for (Seconds m = t + 3660; m < t + 2 * 3600; m += 60) data.Add(MinuteRecord(m, 15, 12));
    return data;
}

TEST(HistoryPlot, EachRangeHasItsBinsAndDays) {
    FakeClock clock;
    const HistoryData data = PlotMorning();
    const Seconds now = kPlotDay0 + 10 * 3600 + 30;
    struct {
        HistoryRange range;
        std::size_t bins;
        std::size_t days;
    } const cases[] = {{HistoryRange::Day, 1440, 2}, {HistoryRange::Week, 168, 8}, {HistoryRange::Month, 720, 31}};
    for (const auto& c : cases) {
        const HistoryView view = ViewOf(data, c.range, now, clock);
        EXPECT_EQ(view.bins.size(), c.bins);
        EXPECT_EQ(view.days.size(), c.days);
        EXPECT_EQ(view.to, now);
        // The bins tile exactly one range length starting at `from`, so the last bin ends at from
        // + length.
        EXPECT_EQ(view.from + SpecOf(c.range).length, view.bins.back().at + SpecOf(c.range).bin);
        // Each range holds the single 31 s outage traced in PlotMorning.
        ASSERT_EQ(view.listed.size(), 1u);
        EXPECT_EQ(view.listed[0].Length(), 31);
        EXPECT_EQ(view.total.down, 31);
    }
}

TEST(HistoryPlot, EveryShapeLiesInsideThePlot) {
    FakeClock clock;
    const HistoryData data = PlotMorning();
    for (const HistoryRange range : {HistoryRange::Day, HistoryRange::Week, HistoryRange::Month}) {
        const HistoryView view = ViewOf(data, range, kPlotDay0 + 10 * 3600 + 30, clock);
        // The sizes include a small 300×120 plot, where clamping shapes to the bounds matters
        // most.
        for (const auto& [width, height] : {std::pair{644, 220}, std::pair{966, 330}, std::pair{300, 120}}) {
            const PlotGeometry g = PlanTimeline(view, width, height, {13, 7}, clock, {});
            for (const PlotRect& r : g.rects) {
                EXPECT_GE(r.left, 0);
                EXPECT_GE(r.top, 0);
                EXPECT_LE(r.left + r.width, width);
                EXPECT_LE(r.top + r.height, height);
            }
            for (const PlotLine& line : g.lines) {
                for (const PlotPoint& p : line.points) {
                    EXPECT_GE(p.x, g.chart.left);
                    EXPECT_LE(p.x, g.chart.left + g.chart.width);
                    EXPECT_GE(p.y, g.chart.top);
                    // The bound is strict because the bottom row, top + height - 1, is where 0% is
                    // drawn, as the share lambda below assumes.
                    EXPECT_LT(p.y, g.chart.top + g.chart.height);
                }
            }
            for (const PlotText& t : g.texts) {
                EXPECT_GE(t.y, 0);
                // The 13 here is the same first value passed to PlanTimeline as {13, 7}.
                EXPECT_LE(t.y + 13, height);
            }
        }
    }
}

TEST(HistoryPlot, AShortOutageShowsOnAMonthAndTheLineBreaksWhereNothingWasSent) {
    FakeClock clock;
    const HistoryView view = ViewOf(PlotMorning(), HistoryRange::Month, kPlotDay0 + 10 * 3600 + 30, clock);
    const PlotGeometry g = PlanTimeline(view, 644, 220, {13, 7}, clock, {});
    int reds = 0;
    for (const PlotRect& r : g.rects) {
        // On a month of hour bins, 31 s would be far under a pixel. The test requires it drawn
        // exactly kLeastOutageWidth wide, as the only down-coloured rect.
        if (r.colour == plot_colours::kDown) {
            ++reds;
            EXPECT_EQ(r.width, kLeastOutageWidth);
        }
    }
    EXPECT_EQ(reds, 1);
    // Two hours of pings, hour bins: one line of two points, 20% then 80%.
    ASSERT_EQ(g.lines.size(), 1u);
    ASSERT_EQ(g.lines[0].points.size(), 2u);
    const auto share = [&g](const PlotPoint& p) {
        // Inverts the y mapping: y = top + height - 1 reads as 0% and y = top as 100%. The
        // tolerance of 1 absorbs integer rounding.
        return 100 * (g.chart.top + g.chart.height - 1 - p.y) / (g.chart.height - 1);
    };
    EXPECT_NEAR(share(g.lines[0].points[0]), 20, 1);
    EXPECT_NEAR(share(g.lines[0].points[1]), 80, 1);
}

TEST(HistoryPlot, TheDaysTicksAreEveryThreeHours) {
    FakeClock clock;
    const HistoryView view = ViewOf(PlotMorning(), HistoryRange::Day, kPlotDay0 + 10 * 3600 + 30, clock);
    const PlotGeometry g = PlanTimeline(view, 644, 220, {13, 7}, clock, {});
    std::vector<std::string> labels;
    for (const PlotText& t : g.texts) {
        // Only tick labels contain ':'. The 24 h back from 10:00:30 gives ticks from 12:00 on the
        // previous day to 09:00, three hours apart.
        if (t.text.find(':') != std::string::npos) labels.push_back(t.text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"12:00", "15:00", "18:00", "21:00", "00:00", "03:00", "06:00",
                                                "09:00"}));
}

// The resumed run is heard of last at its check (09:00:31): an hour on, it
// counts only up to there.
TEST(HistoryPlot, TheWindowsTexts) {
    FakeClock clock;
    const HistoryView view = ViewOf(PlotMorning(), HistoryRange::Day, kPlotDay0 + 10 * 3600 + 30, clock);
    EXPECT_EQ(OutagesText(view, clock, {}), "09/09/2001 09:00:00 to 09/09/2001 09:00:31, 31 s");
    // The previous day has no records within the range, so it reads "not watched" rather than a
    // percentage.
    EXPECT_EQ(UptimeText(view, clock, {}), "09/09/2001  99.14%, down 31 s\r\n09/08/2001  not watched");
    EXPECT_EQ(SummaryText(view), "Up 99.14% of the time watched; 1 outage.");
    HistoryData none;
    // With no records at all, each text falls back to its fixed "nothing" wording.
    const HistoryView empty = ViewOf(none, HistoryRange::Day, kPlotDay0, clock);
    EXPECT_EQ(OutagesText(empty, clock, {}), "No outages in this time.");
    EXPECT_EQ(SummaryText(empty), "Nothing recorded in this time.");
}

}  // namespace
}  // namespace kolt::test
