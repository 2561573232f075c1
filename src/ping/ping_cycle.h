// One keep-alive ping: draw a target, probe it, remark on it, count it,
// watch the streak, show and log the line.
#pragma once

#include "app/base/context.h"

namespace kolt {

// When the system refuses this process the right to send ICMP: marks the
// run as refused (`pingRefused`), shows the notice naming the fixes and
// answers true once the user has read it.
Task<bool> RefusedTheRightToPing(Context& ctx);

// Tries the socket layer once, before a run leaves for the tray: false
// (after the notice) when the right to send ICMP is refused. Other start
// failures are left to the cycles, which report them themselves.
Task<bool> CanPing(Context& ctx);

// True when the cycle ran to its end; false when the socket layer did not
// start or a failure was trapped.
Task<bool> PingCycle(Context& ctx);

}  // namespace kolt
