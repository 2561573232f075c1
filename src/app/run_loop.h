// What Start does: settle the name, check the connection, go to the tray
// and keep the line busy with randomly timed pings until it is gone.
//
// The run is one coroutine that the front end's event loop drives: each
// wait, echo, web check and message box is awaited, and the loop calls the
// run back when it is over. Ending the run (Exit) destroys it wherever it
// waits; nothing of it goes on after that.
#pragma once

#include <functional>

#include "app/base/context.h"

namespace kolt {

// Starts a run and returns at once. Pressing Start while a run is under way
// (or once the program is ending) does nothing.
void btnStart_Click(Context& ctx);

// Who started a run: the user (Start), or "Resume When Back" after a check.
enum class StartKind { User, Resume };

// How a run ended.
enum class RunEnd {
    NoRightToPing,     // the system allows this user no ICMP: nothing to resume
    FirstCheckFailed,  // the check at Start found no connection
    ConnectionLost,    // a re-check failed or five pings in a row were answered
    Other,             // a failure was trapped, or a check failed through its own trap
};

// btnStart_Click with its kind; `onEnd` learns how the run ended (it is not
// called for a run that is ended from outside). False when no run started.
bool StartRun(Context& ctx, StartKind kind, std::function<void(RunEnd)> onEnd = {});

// Ends the run under way, if any, wherever it waits.
void EndRun(Context& ctx);

// A window opened from the menu bar holds the run: it takes no further
// step until every such window is closed again. Calls pair up.
void HoldRun(Context& ctx);
void ReleaseRun(Context& ctx);

// Switches the event log on when the box is checked and it is not on yet.
void SwitchLoggingOn(Context& ctx);

// Hides the window in the tray and closes the secondary windows.
void MinimizeToTray(Context& ctx);

// Seconds after the last check beyond which the connection is checked again.
inline constexpr Seconds kRecheckAfter = 80;

}  // namespace kolt
