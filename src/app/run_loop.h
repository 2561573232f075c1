// What Start does: settle the name, check the connection, go to the tray
// and keep the line busy with randomly timed pings until it is gone.
#pragma once

#include "app/base/context.h"

namespace kolt {

// A run ends when the connection is presumed lost; Exit ends it from inside
// any wait. Pressing Start while a run is in progress does nothing.
void btnStart_Click(Context& ctx);

// Switches the event log on when the box is checked and it is not on yet.
void SwitchLoggingOn(Context& ctx);

// Hides the window in the tray and closes the secondary windows.
void MinimizeToTray(Context& ctx);

// Seconds after the last check beyond which the connection is checked again.
inline constexpr Seconds kRecheckAfter = 80;

}  // namespace kolt
