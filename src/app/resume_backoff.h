// When "Resume When Back" checks the line again after a run ended because
// the connection was presumed lost: after 1, 2, 4 and 8 minutes, then every
// 10 minutes, so a line that stays down costs one web request in ten minutes.
#pragma once

#include "app/base/app_state.h"

namespace kolt {

// The delay of back-off step `step` (0 based): 1, 2, 4, 8, then 10 minutes.
Seconds BackoffDelay(int step, Seconds minute);

// A run ended because the connection is presumed lost at `now`; returns the
// time of the first check. A run that started by itself less than a minute
// before goes on from the next longer delay instead of starting again at
// the shortest: a captive portal answers every check and ends every run at
// once, and must not make the program start a run every minute.
Seconds ScheduleAfterRunLost(ResumeSchedule& schedule, Seconds now, Seconds minute);

// A check found the line still down at `now`; returns the time of the next.
Seconds ScheduleAfterFailedCheck(ResumeSchedule& schedule, Seconds now, Seconds minute);

// A check succeeded and a run started by itself at `now`.
void NoteResumed(ResumeSchedule& schedule, Seconds now);

// No more waiting: the option was switched off, Start was pressed, or the
// program ends.
void StopWaiting(ResumeSchedule& schedule);

}  // namespace kolt
