/*
 * Turns history records, fed in the order written, into closed runs and outages, with the ones
 * still open kept in state_. Feed first takes over a folded state or ends what a killed session or
 * a clock jump left open, then applies the record's own kind. CloseRun and CloseOutage move an
 * open span into closed_. At copies closed_ and ends the open spans at now or at the last record;
 * ForgetBefore trims closed_ only.
 */
#include "history/outage_detector.h"

#include <algorithm>
#include <cstdlib>

namespace kolt::history {

namespace {

// Whole seconds on both clocks, and NTP slews at most 500 ppm.
constexpr std::int64_t kClockSlackSeconds = 5;
// The allowance grows by one second per 1000 seconds of steady time.
constexpr std::int64_t kSlewDivisor = 1000;

}  // namespace

bool ClocksDisagree(Seconds wallBefore, std::int64_t steadyBefore, Seconds wallAfter, std::int64_t steadyAfter) {
    const std::int64_t wall = wallAfter - wallBefore;
    const std::int64_t steady = steadyAfter - steadyBefore;
    // A clock that went backwards always counts as a disagreement.
    if (wall < 0 || steady < 0) return true;
    // Example: with steady 3600 s the allowance is 5 + 3 = 8; a wall difference of 3700 s is 100
    // off and disagrees, while 3606 s is 6 off and agrees.
    return std::llabs(wall - steady) > kClockSlackSeconds + steady / kSlewDivisor;
}

void OutageDetector::CloseRun(Seconds at, bool seen) {
    if (!state_.runStart) return;
    // The end is clamped to the start, so a wall clock set back never gives a negative length.
    closed_.runs.push_back({*state_.runStart, std::max(at, *state_.runStart), seen, false});
    state_.runStart.reset();
}

void OutageDetector::CloseOutage(Seconds at, bool seen) {
    if (!state_.downStart) return;
    closed_.outages.push_back({*state_.downStart, std::max(at, *state_.downStart), seen, false});
    state_.downStart.reset();
}

void OutageDetector::Feed(const Record& r) {
    if (r.kind == RecordKind::Folded) {
        state_.inSession = r.flag;
        state_.lastAt = r.at;
        state_.lastSteady = r.steady;
        // kNone in a folded record means that no span was open.
        state_.runStart = r.runStart == kNone ? std::nullopt : std::optional<Seconds>(r.runStart);
        state_.downStart = r.downStart == kNone ? std::nullopt : std::optional<Seconds>(r.downStart);
        return;
    }
    // Such records leave the state untouched, lastAt and lastSteady included.
    if (!r.HasSteady()) return;

    if (r.kind == RecordKind::Session) {
        // The session before ended without a word (killed): what it had
        // open ends where it was last heard of.
        CloseRun(state_.lastAt, false);
        // Both spans end at the last record heard of, not at the new session's start, since the
        // gap between was not watched.
        CloseOutage(state_.lastAt, false);
    } else if (state_.inSession &&
               ClocksDisagree(state_.lastAt, state_.lastSteady, r.at, r.steady)) {
        // Unwatched time between the two records: what was open ends at
        // the first and goes on from the second, unless the second ends it.
        const bool running = state_.runStart.has_value();
        const bool down = state_.downStart.has_value();
        CloseRun(state_.lastAt, false);
        CloseOutage(state_.lastAt, false);
        const bool endsRun = r.kind == RecordKind::RunStart || r.kind == RecordKind::RunEnd ||
                             r.kind == RecordKind::ProgramEnd;
        const bool endsOutage = (r.kind == RecordKind::Check && r.flag) || r.kind == RecordKind::ProgramEnd;
        // A span reopens at the new record unless that record would end it anyway; a passing check
        // after a jump leaves the outage ended at lastAt.
        if (running && !endsRun) state_.runStart = r.at;
        if (down && !endsOutage) state_.downStart = r.at;
    }
    state_.inSession = true;

    switch (r.kind) {
        case RecordKind::RunStart:
            // A second RunStart ends the previous run, unseen, at the new start.
            CloseRun(r.at, false);  // a run that never said it ended
            state_.runStart = r.at;
            break;
        case RecordKind::Check:
            if (r.flag) {
                CloseOutage(r.at, true);
            } else if (!state_.downStart) {
                state_.downStart = r.at;
            }
            break;
        case RecordKind::RunEnd:
            CloseRun(r.at, true);
            // A run ending on five answers opens an outage unless one is already open.
            if (r.reason == RunEndReason::FiveAnswers && !state_.downStart) state_.downStart = r.at;
            break;
        case RecordKind::ProgramEnd:
            CloseRun(r.at, true);
            // The run's end is seen, but an outage open at program end ends unseen.
            CloseOutage(r.at, false);
            state_.inSession = false;
            break;
        default: break;
    }
    state_.lastAt = r.at;
    state_.lastSteady = r.steady;
}

Timeline OutageDetector::At(Seconds now) const {
    Timeline t = closed_;
    const auto open = [&](const std::optional<Seconds>& start, Seconds quietAtMost, std::vector<Span>& into) {
        if (!start) return;
        // Example with the 660-second outage limit and lastAt = 1000: now = 1500 is live and ends
        // at 1500, now = 1700 ends at 1000; a `now` before lastAt is never live.
        const bool live = state_.inSession && now >= state_.lastAt && now - state_.lastAt <= quietAtMost;
        const Seconds end = live ? now : state_.lastAt;
        into.push_back({*start, std::max(end, *start), false, live});
    };
    open(state_.runStart, kRunQuietAtMost, t.runs);
    open(state_.downStart, kOutageQuietAtMost, t.outages);
    return t;
}

void OutageDetector::ForgetBefore(Seconds t) {
    for (std::vector<Span>* spans : {&closed_.runs, &closed_.outages}) {
        // Only closed spans are dropped; a span ending exactly at t stays.
        spans->erase(std::remove_if(spans->begin(), spans->end(), [t](const Span& s) { return s.end < t; }),
                     spans->end());
    }
}

}  // namespace kolt::history
