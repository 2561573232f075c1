// Keeps the history file bounded: the minutes, checks and runs of the last
// 90 days stay as written; older ones are folded into one record per hour
// (pings, checks, time up and down) and one per outage; hours and outages
// older than a year are dropped. Damaged lines go at the same time.
#pragma once

#include <string>
#include <string_view>

#include "history/history_record.h"

namespace kolt::history {

inline constexpr Seconds kDay = 86400;
inline constexpr Seconds kMinutesKeptFor = 90 * kDay;
inline constexpr Seconds kHoursKeptFor = 365 * kDay;

// Everything written before this (a UTC day's start) is folded at `now`.
Seconds FoldLine(Seconds now);

// What decides whether a file needs compacting, gathered while reading it.
class FoldCheck {
public:
    void Note(const Record& record);
    void NoteDamage(std::size_t droppedLines) { damaged_ = damaged_ || droppedLines > 0; }
    bool Needed(Seconds now) const;

private:
    bool damaged_ = false;
    bool seenDetail_ = false;
    Seconds firstDetail_ = 0;
    bool seenFolded_ = false;
    Seconds oldestFolded_ = 0;
};

// The file's new content, folded as of `now`: an F record, the hours and
// outages folded, then the remaining records as they were written.
std::string CompactHistory(std::string_view bytes, Seconds now);

}  // namespace kolt::history
