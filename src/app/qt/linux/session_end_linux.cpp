#include "app/qt/session_end.h"

#include <csignal>
#include <cstdlib>

#include "app/base/linux/signal_pipe.h"
#include "app/lifecycle.h"

namespace kolt {

namespace {

// The window whose exit line a process ending under it still owes; only
// while a SessionEnd stands, so never a context already gone.
Context* gOwed = nullptr;

void WriteOwedExitLine() {
    if (gOwed == nullptr || gOwed->state.unloading) return;
    gOwed->state.leaving = true;
    gOwed->state.unloading = true;
    LogLine(*gOwed, kExitLine);
}

}  // namespace

SessionEnd::SessionEnd(EventLoop& loop, Context& ctx) {
    CatchSignals({SIGTERM, SIGINT, SIGHUP});
    signals_ = std::make_unique<SignalPipe>(loop, [&ctx](int) { Form_Unload(ctx); });
    static const bool registered = std::atexit(WriteOwedExitLine) == 0;
    (void)registered;
    gOwed = &ctx;
}

SessionEnd::~SessionEnd() { gOwed = nullptr; }

}  // namespace kolt
