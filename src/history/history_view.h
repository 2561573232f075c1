// What the History window shows for the range chosen: the up and down
// bands, the answered share per bin, the outages and the uptime per day,
// and the texts of its lists; the same for every front end.
#pragma once

#include <string>
#include <vector>

#include "app/base/clock.h"
#include "app/base/platform.h"
#include "history/history_data.h"

namespace kolt::history {

enum class HistoryRange { Day, Week, Month };

struct RangeSpec {
    Seconds length;
    Seconds bin;  // the answered share is shown per minute or per hour
};
RangeSpec SpecOf(HistoryRange range);

// A window keeps what the longest range needs, with a day to spare.
inline constexpr Seconds kWindowKeeps = 31 * 86400;

struct HistoryView {
    HistoryRange range = HistoryRange::Day;
    Seconds from = 0;
    Seconds to = 0;
    std::vector<Span> runs;     // clipped to [from, to]
    std::vector<Span> outages;  // clipped to [from, to]
    std::vector<PingCount> bins;
    std::vector<Span> listed;   // the outages in the range, whole, newest first
    std::vector<DayUptime> days;  // newest first
    DayUptime total;
};

HistoryView ViewOf(const HistoryData& data, HistoryRange range, Seconds now, const Clock& clock);

// The window's texts: one line per outage (or "No outages in this time."),
// one per day, and the line over the plot.
std::string OutagesText(const HistoryView& view, const Clock& clock, const platform::DateTimeSeparators& sep);
std::string UptimeText(const HistoryView& view, const Clock& clock, const platform::DateTimeSeparators& sep);
std::string SummaryText(const HistoryView& view);

}  // namespace kolt::history
