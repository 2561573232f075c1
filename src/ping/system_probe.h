// The probe of the system the program runs on.
#pragma once

#include <memory>

#include "ping/icmp_probe.h"

namespace kolt {

std::unique_ptr<IcmpProbe> MakeSystemProbe();

}  // namespace kolt
