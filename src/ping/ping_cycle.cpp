#include "ping/ping_cycle.h"

#include <exception>
#include <string>

#include "app/base/failure_text.h"
#include "app/base/timestamp.h"
#include "ping/icmp_probe.h"
#include "ping/ping_address.h"
#include "ping/result_remarks.h"
#include "ping/success_streak.h"
#include "ping/tally.h"
#include "ping/target_address.h"

namespace kolt {

namespace {

Task<void> ReportNoStart(Context& ctx) {
    const bool refused = co_await RefusedTheRightToPing(ctx);
    if (refused) co_return;
    co_await AskMessageBox(ctx, "You may not be connected to the internet right now", kAppTitle, mb::kOk);
}

std::string WithRemark(const std::string& head, const std::string& remark) {
    return remark.empty() ? head : head + " - " + remark;
}

Await<std::int32_t> Echo(IcmpProbe& probe, std::uint32_t target, const std::string& payload) {
    return Await<std::int32_t>([&probe, target, &payload](Await<std::int32_t>::Report done) {
        return probe.StartEcho(target, payload, kEchoTimeoutMs, std::move(done));
    });
}

// Everything one result touches, from one record: the tally, the streak,
// the message box, the log and (through lastPing) the tray icon.
void TakeResult(Context& ctx, const PingRecord& ping) {
    AppState& s = ctx.state;
    RecordResult(s, ping.remark);
    HistoryOf(ctx).Pinged(ping.answered);
    CheckSuccessStreak(ctx, ping.remark);
    ctx.view.PrependMessageLine(WithRemark(TimestampAt(ctx, ping.at) + " - " + ping.address, ping.remark));
    LogLineAt(ctx, ping.at, WithRemark("- " + ping.address, ping.remark));
    s.lastPing = ping;
    ++s.pingsSinceStart;
}

}  // namespace

Task<bool> RefusedTheRightToPing(Context& ctx) {
    const auto problem = ctx.svc.probe.AccessProblem();
    if (!problem) co_return false;
    // Every cycle would fail the same way, with nothing sent: the run ends,
    // and the notice names the fix each time it is met.
    ctx.state.pingRefused = true;
    co_await AskMessageBox(ctx, *problem, kAppTitle, mb::kOk | mb::kIconExclamation);
    co_return true;
}

Task<bool> CanPing(Context& ctx) {
    if (ctx.svc.probe.StartNetwork()) {
        ctx.svc.probe.StopNetwork();
        co_return true;
    }
    const bool refused = co_await RefusedTheRightToPing(ctx);
    co_return !refused;
}

Task<bool> PingCycle(Context& ctx) {
    std::string failure;
    try {
        const std::uint32_t target = DrawTargetAddress(ctx.svc.random, ctx.svc.options.targets);
        if (!ctx.svc.probe.StartNetwork()) {
            co_await ReportNoStart(ctx);
            co_return false;
        }
        // Drawn after the address, as the data of every echo always was.
        const std::string payload = MakeEchoPayload(ctx.svc.random);
        const std::int32_t status = co_await Echo(ctx.svc.probe, target, payload);
        const std::string remark = GetStatusRemark(ctx, status);
        TakeResult(ctx, PingRecord{ctx.svc.clock.now(), FormatDottedQuad(target), status, remark,
                                   status == ipstatus::kSuccess});
        if (!ctx.svc.probe.StopNetwork()) {
            co_await AskMessageBox(ctx, "Error during clean up", "Error during clean up",
                                   mb::kOk | mb::kIconInformation);
        }
        co_return true;
    } catch (const std::exception& e) {
        failure = FailureText("Start failed: ", e);
    }
    co_await AskMessageBox(ctx, failure, kAppTitle, mb::kOk);
    co_return false;
}

}  // namespace kolt
