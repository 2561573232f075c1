#include "app/base/context.h"

#include "app/base/timestamp.h"

namespace kolt {

std::string Timestamp(const Context& ctx) {
    return FormatTimestamp(ctx.svc.clock.local(ctx.svc.clock.now()), ctx.svc.separators);
}

void LogLine(Context& ctx, const std::string& eventText) {
    if (!ctx.state.loggingOn) return;
    ctx.svc.log.LogEvent(Timestamp(ctx) + "-" + kAppTitle + eventText);
}

void Yield(Context& ctx) {
    if (ctx.state.unloading) throw RunAborted{};
    ctx.view.ProcessEvents();
    if (ctx.state.unloading) throw RunAborted{};
}

void WaitSeconds(Context& ctx, int n) {
    if (ctx.state.unloading) throw RunAborted{};
    ctx.view.WaitUntil(ctx.svc.clock.now() + n);
    if (ctx.state.unloading) throw RunAborted{};
}

}  // namespace kolt
