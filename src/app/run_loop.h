// What Start does: settle the name, check the connection, go to the tray
// and keep the line busy with randomly timed pings until it is gone.
#pragma once

#include "app/base/context.h"

namespace kolt {

// A run ends when the connection is presumed lost; Exit ends it from inside
// any wait. Pressing Start while a run is in progress does nothing.
void btnStart_Click(Context& ctx);

// Who started a run: the user (Start), or "Resume When Back" after a check.
enum class StartKind { User, Resume };

// How a run ended.
enum class RunEnd {
    NotStarted,        // a run was in progress already, or the program is ending
    NoRightToPing,     // the system allows this user no ICMP: nothing to resume
    FirstCheckFailed,  // the check at Start found no connection
    ConnectionLost,    // a re-check failed or five pings in a row were answered
    Other,             // a failure was trapped, or a check failed through its own trap
};

// btnStart_Click with its kind and outcome.
RunEnd StartRun(Context& ctx, StartKind kind);

// Switches the event log on when the box is checked and it is not on yet.
void SwitchLoggingOn(Context& ctx);

// Hides the window in the tray and closes the secondary windows.
void MinimizeToTray(Context& ctx);

// Seconds after the last check beyond which the connection is checked again.
inline constexpr Seconds kRecheckAfter = 80;

}  // namespace kolt
