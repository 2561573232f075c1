/*
 * Translates how a run ended into the history's own reasons and records it.
 */
#include "app/run_history.h"

namespace kolt {

void RecordRunEnd(Context& ctx, RunEnd end) {
    // Failure is the default for any value that no case names.
    RunEndReason reason = RunEndReason::Failure;
    switch (end) {
        // A failed first check and a failed later check are recorded alike.
        case RunEnd::FirstCheckFailed:
        case RunEnd::CheckFailed: reason = RunEndReason::CheckFailed; break;
        case RunEnd::FiveAnswered: reason = RunEndReason::FiveAnswers; break;
        case RunEnd::NoRightToPing: reason = RunEndReason::NoRightToPing; break;
        case RunEnd::Exit: reason = RunEndReason::Exit; break;
        case RunEnd::Failed: reason = RunEndReason::Failure; break;
    }
    HistoryOf(ctx).RunEnded(reason);
}

}  // namespace kolt
