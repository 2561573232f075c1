/*
 * Turns a back-off step into a delay and moves a ResumeSchedule between waiting, resumed and
 * stopped. A lost run or a failed check sets nextCheck from the step, and a resume clears
 * nextCheck and stamps resumedAt, which the next lost run reads to choose between climbing the
 * steps and starting over.
 */
#include "app/resume_backoff.h"

#include <algorithm>
#include <array>

namespace kolt {

namespace {

constexpr std::array<Seconds, 5> kDelayMinutes{1, 2, 4, 8, 10};
constexpr int kLastStep = static_cast<int>(kDelayMinutes.size()) - 1;

int Clamped(int step) { return std::clamp(step, 0, kLastStep); }

}  // namespace

Seconds BackoffDelay(int step, Seconds minute) { return kDelayMinutes[Clamped(step)] * minute; }

Seconds ScheduleAfterRunLost(ResumeSchedule& schedule, Seconds now, Seconds minute) {
    // With minute 60, resumed at 100 and lost at 130, 30 < 60, so step 1 becomes 2 and the next
    // check falls at 130 + 4 * 60 = 370.
    const bool endedRightAfterResume = schedule.resumedAt && now - *schedule.resumedAt < minute;
    schedule.step = endedRightAfterResume ? Clamped(schedule.step + 1) : 0;
    schedule.resumedAt.reset();
    schedule.nextCheck = now + BackoffDelay(schedule.step, minute);
    return *schedule.nextCheck;
}

Seconds ScheduleAfterFailedCheck(ResumeSchedule& schedule, Seconds now, Seconds minute) {
    schedule.step = Clamped(schedule.step + 1);
    schedule.nextCheck = now + BackoffDelay(schedule.step, minute);
    return *schedule.nextCheck;
}

void NoteResumed(ResumeSchedule& schedule, Seconds now) {
    schedule.nextCheck.reset();
    schedule.resumedAt = now;  // the step stays, for a run that ends at once
}

void StopWaiting(ResumeSchedule& schedule) { schedule = ResumeSchedule{}; }

}  // namespace kolt
