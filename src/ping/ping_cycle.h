// One keep-alive ping: draw a target, probe it, remark on it, count it,
// watch the streak, show and log the line.
#pragma once

#include "app/base/context.h"

namespace kolt {

// True when the cycle ran to its end; false when the socket layer did not
// start or a failure was trapped.
bool PingCycle(Context& ctx);

}  // namespace kolt
