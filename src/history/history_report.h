// What `koltpinger --history` prints: the outages and the uptime share per
// day of the last days, or (--csv) the records themselves.
#pragma once

#include <string>
#include <string_view>

#include "app/base/clock.h"
#include "app/base/platform.h"
#include "history/history_data.h"

namespace kolt::history {

// "3 min 7 s", "2 h 5 min", "4 d 3 h".
std::string DurationText(Seconds seconds);
// "99.52%" from hundredths of a percent (cut, never rounded up to 100%).
std::string ShareText(int basisPoints);

// The start of the first of the last `days` local days (today the last).
Seconds FirstDayStart(const Clock& clock, Seconds now, int days);

// One line per outage: "start to end, length", and how it ended when the
// program did not see it end.
std::string OutageLine(const Span& outage, const Clock& clock, const platform::DateTimeSeparators& sep);
// "mm/dd/yyyy  99.52%  up 5 h 12 min, down 3 min 7 s", or "not watched";
// short: "mm/dd/yyyy  99.52%, down 3 min 7 s" (a window's narrow list).
std::string UptimeLine(const DayUptime& day, const Clock& clock, const platform::DateTimeSeparators& sep,
                       bool shortForm = false);

// The report of the history file's bytes as of `now`.
std::string HistoryReport(std::string_view fileBytes, const Clock& clock, Seconds now, int days,
                          const platform::DateTimeSeparators& sep);
// The records from the first of the last `days` days on, as CSV with a
// header line.
std::string HistoryCsv(std::string_view fileBytes, const Clock& clock, Seconds now, int days);

// What --history answers for the file at `path`: the text for standard
// output, or an error for standard error, and the exit status.
struct HistoryAnswer {
    int exitCode = 0;
    std::string out;
    std::string err;
};
HistoryAnswer AnswerHistory(const std::string& path, int days, bool csv);

}  // namespace kolt::history
