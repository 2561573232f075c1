// One ping of a target address: the echo data and the probe's answer.
#pragma once

#include <cstdint>
#include <string>

#include "app/base/random_source.h"
#include "ping/icmp_probe.h"

namespace kolt {

inline constexpr int kEchoTimeoutMs = 500;

// A number from 1 to 98 in decimal: one or two digits.
std::string MakeEchoPayload(RandomSource& random);

// Sends one echo to the dotted-quad address and returns its IP status; -1
// when the text is no address, in which case the probe is left alone.
std::int32_t PingAddress(IcmpProbe& probe, RandomSource& random, const std::string& address);

}  // namespace kolt
