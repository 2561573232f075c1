// What a reader keeps of the history file: the up and down spans, the
// pings per minute and the folded hours, from a given time on. It follows
// new records as they come (the window adds what the recorder writes).
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "app/base/clock.h"
#include "history/history_record.h"
#include "history/outage_detector.h"

namespace kolt::history {

struct PingCount {
    Seconds at = 0;  // the minute's (or hour's) start
    std::int64_t sent = 0;
    std::int64_t answered = 0;
};

struct FoldedHour {
    Seconds at = 0;
    std::int64_t sent = 0;
    std::int64_t answered = 0;
    std::int64_t upSeconds = 0;
    std::int64_t downSeconds = 0;
};

class HistoryData {
public:
    // Keeps what lies from `keepFrom` on; older records only set the state
    // later ones continue from.
    explicit HistoryData(Seconds keepFrom = std::numeric_limits<Seconds>::min()) : keepFrom_(keepFrom) {}

    void Add(const Record& record);
    ParseStats Load(std::string_view fileBytes);

    // Runs and outages as of `now`, the folded outages among them.
    Timeline At(Seconds now) const;
    const std::vector<PingCount>& minutes() const { return minutes_; }
    const std::vector<FoldedHour>& hours() const { return hours_; }
    // The spans of runs and outages count towards uptime from here on; the
    // folded hours hold what came before.
    Seconds folded() const { return folded_; }
    std::size_t records() const { return records_; }

    // Drops what ended before `t` (a window keeps a month while open).
    void ForgetBefore(Seconds t);

private:
    Seconds keepFrom_;
    OutageDetector detector_;
    std::vector<PingCount> minutes_;
    std::vector<FoldedHour> hours_;
    std::vector<Span> foldedOutages_;
    Seconds folded_ = std::numeric_limits<Seconds>::min();
    std::size_t records_ = 0;
};

// --- What the report and the window show, worked out from the data.

// The outages that overlap [from, to], newest first.
std::vector<Span> OutagesBetween(const Timeline& timeline, Seconds from, Seconds to);

struct DayUptime {
    Seconds dayStart = 0;  // local midnight
    Seconds up = 0;
    Seconds down = 0;
    bool Watched() const { return up + down > 0; }
    // The share up, in hundredths of a percent (9950 is 99.50%).
    int ShareBasisPoints() const;
};

// The start of the local day `t` lies in.
Seconds LocalDayStart(const Clock& clock, Seconds t);
// The start of the local day after the one starting at `dayStart`.
Seconds NextLocalDay(const Clock& clock, Seconds dayStart);

// One entry per local day from the day of `from` to the day of `now`,
// newest first: the time up and the time down.
std::vector<DayUptime> UptimePerDay(const HistoryData& data, const Timeline& timeline, const Clock& clock,
                                    Seconds from, Seconds now);

// Up and down within [from, to) (the whole range's share).
DayUptime UptimeBetween(const HistoryData& data, const Timeline& timeline, Seconds from, Seconds to);

// Pings sent and answered in bins of `binSeconds` from `from` (aligned by
// the caller) up to `to`; every bin is there, empty ones with 0 sent.
std::vector<PingCount> PingBins(const HistoryData& data, Seconds from, Seconds to, Seconds binSeconds);

}  // namespace kolt::history
