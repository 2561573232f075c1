// The window's end when the system ends it rather than the user: SIGTERM (a
// logout, systemctl, kill), SIGINT (Ctrl+C in the terminal that started it)
// and SIGHUP (that terminal closed) end the program as the tray's Exit
// does: the exit line in the log, the tray icon gone, status 0. Qt ends the
// process itself when the X connection is lost (exit(1), deep in its event
// handling); the exit line is written on the way out all the same.
#pragma once

#include <memory>

#include "app/base/context.h"

namespace kolt {

class SignalPipe;

class SessionEnd {
public:
    // From now until it is destroyed, for the window whose context this is.
    SessionEnd(EventLoop& loop, Context& ctx);
    ~SessionEnd();
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    std::unique_ptr<SignalPipe> signals_;
};

}  // namespace kolt
