#include "ping/ping_cycle.h"

#include <exception>

#include "app/base/failure_text.h"
#include "ping/icmp_probe.h"
#include "ping/ping_address.h"
#include "ping/target_address.h"
#include "ping/remarks.h"
#include "ping/success_streak.h"
#include "ping/tally.h"

namespace kolt {

namespace {

// Without any right to send ICMP every cycle would fail the same way: say
// so once, naming the fix, and let the run go on quietly.
void ReportNoStart(Context& ctx) {
    if (const auto problem = ctx.svc.probe.AccessProblem()) {
        if (!ctx.state.accessNoticeShown) {
            ctx.state.accessNoticeShown = true;
            ctx.view.ShowMessageBox(*problem, kAppTitle, mb::kOk | mb::kIconExclamation);
        }
        return;
    }
    ctx.view.ShowMessageBox("You may not be connected to the internet right now", kAppTitle, mb::kOk);
}

std::string WithRemark(const std::string& head, const std::string& remark) {
    return remark.empty() ? head : head + " - " + remark;
}

}  // namespace

bool PingCycle(Context& ctx) {
    AppState& s = ctx.state;
    try {
        s.currentTarget = MakeRandomAddress(ctx.svc.random, ctx.svc.options.targets);
        Yield(ctx);
        if (!ctx.svc.probe.StartNetwork()) {
            ReportNoStart(ctx);
            return false;
        }
        Yield(ctx);

        const std::int32_t status = PingAddress(ctx.svc.probe, ctx.svc.random, s.currentTarget);
        const std::string remark = GetStatusRemark(ctx, status);
        RecordResult(s, remark);
        CheckSuccessStreak(ctx, remark);
        ctx.view.PrependMessageLine(WithRemark(Timestamp(ctx) + " - " + s.currentTarget, remark));
        LogLine(ctx, WithRemark("- " + s.currentTarget, remark));

        Yield(ctx);
        if (!ctx.svc.probe.StopNetwork()) {
            ctx.view.ShowMessageBox("Error during clean up", "Error during clean up",
                                    mb::kOk | mb::kIconInformation);
        }
        Yield(ctx);
        return true;
    } catch (const std::exception& e) {
        ctx.view.ShowMessageBox(FailureText("Start failed: ", e), kAppTitle, mb::kOk);
        return false;
    }
}

}  // namespace kolt
