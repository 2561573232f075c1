/*
 * Turns history records into stored minutes, hours and outages, and answers what the report and
 * window ask of them. Add sorts each record: pings per minute, folded hours and folded outages are
 * kept apart, while the other kinds go to the outage detector. At joins the detector's timeline
 * with the folded outages. The free functions work from that timeline: they clip run and outage
 * spans into merged pieces, measure them and add the folded hours. Uptime per day walks local
 * midnights, and ping bins spread minutes and hours over fixed bins.
 */
#include "history/history_data.h"

#include <algorithm>

namespace kolt::history {

namespace {

using Piece = std::pair<Seconds, Seconds>;

// The union of the pieces, sorted, none overlapping.
std::vector<Piece> Merged(std::vector<Piece> pieces) {
    std::sort(pieces.begin(), pieces.end());
    std::vector<Piece> out;
    for (const Piece& p : pieces) {
        if (p.second <= p.first) continue;
        // Touching pieces merge too: (0,5), (3,8) and (8,10) become one piece (0,10).
        if (!out.empty() && p.first <= out.back().second) {
            out.back().second = std::max(out.back().second, p.second);
        } else {
            out.push_back(p);
        }
    }
    return out;
}

Seconds Measure(const std::vector<Piece>& merged) {
    Seconds total = 0;
    for (const Piece& p : merged) total += p.second - p.first;
    return total;
}

// The time two merged lists share.
Seconds Shared(const std::vector<Piece>& a, const std::vector<Piece>& b) {
    Seconds total = 0;
    std::size_t i = 0;
    std::size_t j = 0;
    // Both lists must be sorted and non-overlapping. The piece that ends first is passed, since it
    // cannot overlap anything later in the other list.
    while (i < a.size() && j < b.size()) {
        const Seconds lo = std::max(a[i].first, b[j].first);
        const Seconds hi = std::min(a[i].second, b[j].second);
        if (hi > lo) total += hi - lo;
        (a[i].second < b[j].second ? i : j)++;
    }
    return total;
}

std::vector<Piece> Clipped(const std::vector<Span>& spans, Seconds from, Seconds to) {
    std::vector<Piece> pieces;
    for (const Span& s : spans) {
        const Seconds lo = std::max(s.start, from);
        const Seconds hi = std::min(s.end, to);
        if (hi > lo) pieces.emplace_back(lo, hi);
    }
    return Merged(std::move(pieces));
}

}  // namespace

void HistoryData::Add(const Record& r) {
    ++records_;
    // Minute, hour and outage records return before the detector sees them; Folded breaks to reach
    // it.
    switch (r.kind) {
        case RecordKind::Minute:
            if (r.at >= keepFrom_) minutes_.push_back({r.at, r.sent, r.answered});
            return;
        case RecordKind::Hour:
            if (r.at >= keepFrom_) hours_.push_back({r.at, r.sent, r.answered, r.upSeconds, r.downSeconds});
            return;
        case RecordKind::Outage:
            // An outage is kept by its end, so one that started before keepFrom_ but lasts past it
            // still shows.
            if (r.at + r.downSeconds >= keepFrom_)
                foldedOutages_.push_back({r.at, r.at + r.downSeconds, r.flag, false});
            return;
        case RecordKind::Folded:
            folded_ = std::max(folded_, r.at);
            break;
        default: break;
    }
    detector_.Feed(r);
}

ParseStats HistoryData::Load(std::string_view fileBytes) {
    const ParseStats stats = ParseHistory(fileBytes, [this](const Record& r, std::string_view) { Add(r); });
    // The detector saw the older records so that later ones continue its state; only after that is
    // their part dropped.
    if (keepFrom_ != std::numeric_limits<Seconds>::min()) detector_.ForgetBefore(keepFrom_);
    return stats;
}

Timeline HistoryData::At(Seconds now) const {
    Timeline t = detector_.At(now);
    // The folded outages are appended after the detector's, so the result is not sorted by start.
    t.outages.insert(t.outages.end(), foldedOutages_.begin(), foldedOutages_.end());
    return t;
}

void HistoryData::ForgetBefore(Seconds t) {
    // keepFrom_ only ever rises, so a later Add never brings back what was dropped here.
    keepFrom_ = std::max(keepFrom_, t);
    detector_.ForgetBefore(t);
    const auto before = [t](const auto& c) { return c.at < t; };
    minutes_.erase(std::remove_if(minutes_.begin(), minutes_.end(), before), minutes_.end());
    hours_.erase(std::remove_if(hours_.begin(), hours_.end(), before), hours_.end());
    foldedOutages_.erase(std::remove_if(foldedOutages_.begin(), foldedOutages_.end(),
                                        [t](const Span& s) { return s.end < t; }),
                         foldedOutages_.end());
}

std::vector<Span> OutagesBetween(const Timeline& timeline, Seconds from, Seconds to) {
    std::vector<Span> out;
    for (const Span& s : timeline.outages) {
        // Both ends are inclusive, so an outage ending exactly at `from` counts.
        if (s.end >= from && s.start <= to) out.push_back(s);
    }
    std::sort(out.begin(), out.end(), [](const Span& a, const Span& b) { return a.start > b.start; });
    return out;
}

int DayUptime::ShareBasisPoints() const {
    const Seconds watched = up + down;
    // With up 86399 and down 1, 863990000 / 86400 gives 9999, that is 99.99%.
    if (watched <= 0) return 0;
    // Cut, not rounded: a day with any time down never shows 100.00%.
    return static_cast<int>(up * 10000 / watched);
}

Seconds LocalDayStart(const Clock& clock, Seconds t) {
    const LocalDateTime l = clock.local(t);
    // Subtracting the local time of day gives local midnight in the clock's zone.
    return t - (l.hour * 3600 + l.minute * 60 + l.second);
}

Seconds NextLocalDay(const Clock& clock, Seconds dayStart) {
    // Days last 23 to 25 hours where the clocks change: 26 hours on is
    // always within the next one.
    return LocalDayStart(clock, dayStart + 26 * 3600);
}

DayUptime UptimeBetween(const HistoryData& data, const Timeline& timeline, Seconds from, Seconds to) {
    DayUptime day;
    day.dayStart = from;
    // The spans count from where the folded hours end.
    const Seconds spansFrom = std::max(from, data.folded());
    // Ranges wholly inside the folded part take their time only from the folded hours.
    if (to > spansFrom) {
        const std::vector<Piece> runs = Clipped(timeline.runs, spansFrom, to);
        const std::vector<Piece> outages = Clipped(timeline.outages, spansFrom, to);
        day.down = Measure(outages);
        // Up is run time not covered by an outage: a run (0,100) with an outage (40,60) gives 80
        // up and 20 down.
        day.up = Measure(runs) - Shared(runs, outages);
    }
    for (const FoldedHour& h : data.hours()) {
        // A folded hour is counted whole in the range its start falls in.
        if (h.at >= from && h.at < to) {
            day.up += h.upSeconds;
            day.down += h.downSeconds;
        }
    }
    return day;
}

std::vector<DayUptime> UptimePerDay(const HistoryData& data, const Timeline& timeline, const Clock& clock,
                                    Seconds from, Seconds now) {
    std::vector<DayUptime> days;
    const Seconds last = LocalDayStart(clock, now);
    for (Seconds day = LocalDayStart(clock, from); day <= last; day = NextLocalDay(clock, day)) {
        // The last day ends at `now`, not at the next midnight, so it holds no time yet to come.
        days.push_back(UptimeBetween(data, timeline, day, std::min(NextLocalDay(clock, day), now)));
        days.back().dayStart = day;
    }
    std::reverse(days.begin(), days.end());
    return days;
}

std::vector<PingCount> PingBins(const HistoryData& data, Seconds from, Seconds to, Seconds binSeconds) {
    std::vector<PingCount> bins;
    if (to <= from || binSeconds <= 0) return bins;
    // This rounds up, so a short last bin is kept: from 0 to 150 in bins of 60 gives three bins,
    // at 0, 60 and 120.
    const std::size_t n = static_cast<std::size_t>((to - from + binSeconds - 1) / binSeconds);
    bins.resize(n);
    for (std::size_t i = 0; i < n; ++i) bins[i].at = from + static_cast<Seconds>(i) * binSeconds;
    const auto add = [&](Seconds at, std::int64_t sent, std::int64_t answered) {
        // Counts outside [from, to) are dropped; inside, 130 lands in bin (130 - 0) / 60 = 2.
        if (at < from || at >= to) return;
        PingCount& bin = bins[static_cast<std::size_t>((at - from) / binSeconds)];
        bin.sent += sent;
        bin.answered += answered;
    };
    for (const PingCount& m : data.minutes()) add(m.at, m.sent, m.answered);
    for (const FoldedHour& h : data.hours()) add(h.at, h.sent, h.answered);
    return bins;
}

}  // namespace kolt::history
