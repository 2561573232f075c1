#include "app/base/context.h"

#include "app/base/timestamp.h"

namespace kolt {

HistoryRecorder& HistoryOf(const Context& ctx) {
    static HistoryRecorder none;
    return ctx.svc.history != nullptr ? *ctx.svc.history : none;
}

std::string Timestamp(const Context& ctx) { return TimestampAt(ctx, ctx.svc.clock.now()); }

std::string TimestampAt(const Context& ctx, Seconds at) {
    return FormatTimestamp(ctx.svc.clock.local(at), ctx.svc.separators);
}

void LogLine(Context& ctx, const std::string& eventText) { LogLineAt(ctx, ctx.svc.clock.now(), eventText); }

void LogLineAt(Context& ctx, Seconds at, const std::string& eventText) {
    if (!ctx.state.loggingOn) return;
    ctx.svc.log.LogEvent(TimestampAt(ctx, at) + "-" + kAppTitle + eventText);
}

Task<void> WaitSeconds(Context& ctx, int n) {
    // The whole-second clock: a wait of n ends when the seconds count has
    // moved on by n, so it lasts between n - 1 and n seconds. A timer may
    // fire a little early; look again until the second has come.
    const Seconds deadline = ctx.svc.clock.now() + n;
    for (;;) {
        const std::int64_t remaining = deadline * 1000 - ctx.svc.clock.nowMs();
        if (remaining <= 0) co_return;
        co_await Await<Done>([&ctx, remaining](Await<Done>::Report done) {
            return ctx.svc.loop.After(remaining, [done = std::move(done)] { done(Done{}); });
        });
    }
}

Task<int> AskMessageBox(Context& ctx, std::string text, std::string caption, int flags) {
    co_return co_await Await<int>([&](Await<int>::Report done) {
        return ctx.view.AskMessageBox(text, caption, flags, std::move(done));
    });
}

}  // namespace kolt
