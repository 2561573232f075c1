/*
 * Works out from the history data everything the History window shows for one range, then renders
 * the window's three texts from that view. ViewOf takes the range's length and bin size and aligns
 * the range's end to whole bins. It then asks the data for its timeline as of now and fills the
 * bands, bin counts, listed outages, per-day uptime and total from it. OutagesText, UptimeText and
 * SummaryText only read a finished view.
 */
#include "history/history_view.h"

#include <algorithm>

#include "history/history_report.h"

namespace kolt::history {

namespace {

// Keeps the spans that touch [from, to] and cuts them to it; a span ending exactly at `from` is
// kept, with zero length after clipping.
std::vector<Span> ClippedTo(const std::vector<Span>& spans, Seconds from, Seconds to) {
    std::vector<Span> out;
    for (Span s : spans) {
        if (s.end < from || s.start > to) continue;
        s.start = std::max(s.start, from);
        s.end = std::min(s.end, to);
        out.push_back(s);
    }
    return out;
}

}  // namespace

// Day is 24 hours in minute bins (1440 bins) and Week is 7 days in hour bins (168). Month, and any
// value the switch does not name, is 30 days in hour bins (720).
RangeSpec SpecOf(HistoryRange range) {
    switch (range) {
        case HistoryRange::Day: return {86400, 60};
        case HistoryRange::Week: return {7 * 86400, 3600};
        case HistoryRange::Month: break;
    }
    return {30 * 86400, 3600};
}

HistoryView ViewOf(const HistoryData& data, HistoryRange range, Seconds now, const Clock& clock) {
    const RangeSpec span = SpecOf(range);
    HistoryView view;
    view.range = range;
    view.to = now;
    // Whole bins, the last one ending with the one now under way.
    const Seconds end = (now / span.bin + 1) * span.bin;
    view.from = end - span.length;
    const Timeline timeline = data.At(now);
    view.runs = ClippedTo(timeline.runs, view.from, view.to);
    view.outages = ClippedTo(timeline.outages, view.from, view.to);
    view.bins = PingBins(data, view.from, end, span.bin);
    view.listed = OutagesBetween(timeline, view.from, view.to);
    // Days are counted from the later of `from` and now - length + 1, up to now.
    view.days = UptimePerDay(data, timeline, clock, std::max(view.from, now - span.length + 1), now);
    view.total = UptimeBetween(data, timeline, view.from, view.to);
    return view;
}

std::string OutagesText(const HistoryView& view, const Clock& clock, const platform::DateTimeSeparators& sep) {
    // Lines are joined by CRLF with none after the last; the fixed sentence stands in for an empty
    // list.
    if (view.listed.empty()) return "No outages in this time.";
    std::string text;
    for (const Span& o : view.listed) {
        if (!text.empty()) text += "\r\n";
        text += OutageLine(o, clock, sep);
    }
    return text;
}

std::string UptimeText(const HistoryView& view, const Clock& clock, const platform::DateTimeSeparators& sep) {
    std::string text;
    for (const DayUptime& day : view.days) {
        if (!text.empty()) text += "\r\n";
        // The short form fits the window's narrow list.
        text += UptimeLine(day, clock, sep, true);
    }
    return text;
}

std::string SummaryText(const HistoryView& view) {
    // With nothing watched, this sentence replaces both the share and the count; otherwise three
    // outages give "Up 99.52% of the time watched; 3 outages."
    if (!view.total.Watched()) return "Nothing recorded in this time.";
    const std::size_t n = view.listed.size();
    const std::string outages = n == 0 ? std::string("no outages")
                                       : NumberText(static_cast<std::int64_t>(n)) + (n == 1 ? " outage" : " outages");
    return "Up " + ShareText(view.total.ShareBasisPoints()) + " of the time watched; " + outages + ".";
}

}  // namespace kolt::history
