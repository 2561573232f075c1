// When the line was up and when it was down, from the history's records in
// the order they were written.
//
// A run is up from its start to its end. An outage runs from the first
// check that failed (or the end of a run on five answers, which means the
// line is gone) to the next check that gets through. Nothing is known of
// the time the program did not watch: an outage still open when the
// program ends, when a new session begins without an end (a kill), or
// where the wall clock jumped or the machine slept between two records
// (the session's steady clock disagrees with it), ends there, unseen; a run
// likewise. Across a jump, what was open goes on from the next record.
#pragma once

#include <optional>
#include <vector>

#include "history/history_record.h"

namespace kolt::history {

struct Span {
    Seconds start = 0;
    Seconds end = 0;
    bool endSeen = true;   // false: the program stopped watching first
    bool ongoing = false;  // still open as of the time asked about
    Seconds Length() const { return end - start; }
};

struct Timeline {
    std::vector<Span> runs;
    std::vector<Span> outages;
};

// How long after its last record a writer may be silent and still be
// taken for running: a run writes a check at least every 80 seconds and
// its pings every minute; "Resume When Back" waits up to 10 minutes
// between checks. Older open spans are ended at the last record.
inline constexpr Seconds kRunQuietAtMost = 3 * 60;
inline constexpr Seconds kOutageQuietAtMost = 11 * 60;

// Whether the wall clock and the steady clock disagree between two records
// of a session by more than clocks drift apart.
bool ClocksDisagree(Seconds wallBefore, std::int64_t steadyBefore, Seconds wallAfter, std::int64_t steadyAfter);

class OutageDetector {
public:
    // Records without a steady clock (minutes, folded hours) are ignored;
    // an F record sets the state the folded records left.
    void Feed(const Record& record);

    // The spans so far, with the open ones ended as of `now` (still going
    // when a record came recently enough, otherwise at the last record).
    Timeline At(Seconds now) const;

    // Drops the closed spans that ended before `t` (a window keeps a month).
    void ForgetBefore(Seconds t);

    // The state the next record continues from (for folding).
    struct State {
        bool inSession = false;
        Seconds lastAt = 0;
        std::int64_t lastSteady = 0;
        std::optional<Seconds> runStart;
        std::optional<Seconds> downStart;
    };
    const State& state() const { return state_; }

private:
    void CloseRun(Seconds at, bool seen);
    void CloseOutage(Seconds at, bool seen);

    State state_;
    Timeline closed_;
};

}  // namespace kolt::history
