#include "app/run_history.h"

namespace kolt {

void RecordLoss(Context& ctx, LossReason reason) {
    HistoryOf(ctx).RunEnded(reason == LossReason::CheckFailed ? RunEndReason::CheckFailed
                                                              : RunEndReason::FiveAnswers);
}

void RecordRunEnd(Context& ctx, RunEnd end, bool trapped) {
    RunEndReason reason = RunEndReason::Failure;
    if (!trapped) {
        switch (end) {
            case RunEnd::NoRightToPing: reason = RunEndReason::NoRightToPing; break;
            case RunEnd::FirstCheckFailed: reason = RunEndReason::CheckFailed; break;
            case RunEnd::ConnectionLost: return;  // RecordLoss said why
            case RunEnd::Other:
                reason = ctx.state.pingRefused ? RunEndReason::NoRightToPing : RunEndReason::Failure;
                break;
        }
    }
    HistoryOf(ctx).RunEnded(reason);
}

}  // namespace kolt
