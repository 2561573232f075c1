// The probe of the system the program runs on.
#pragma once

#include <memory>

#include "app/base/event_loop.h"
#include "ping/icmp_probe.h"

namespace kolt {

// `loop` carries the echoes of the run; without one an echo waits in the
// call (tools, tests and benchmarks that measure the probe alone).
std::unique_ptr<IcmpProbe> MakeSystemProbe(EventLoop* loop = nullptr);

}  // namespace kolt
