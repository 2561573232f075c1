// Target addresses of the pings: drawn at random, written and read as
// dotted quads. Numeric addresses are IPv4 in host byte order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/base/config.h"
#include "app/base/dotted_quad.h"
#include "app/base/random_source.h"

namespace kolt {

// A random target. Everywhere: four octets of 1 to 254, one draw each,
// first octet first. Inside a range: one draw for every octet the prefix
// leaves (partly) free, the fixed ones copied, and 0 and 255 avoided in
// every octet whose free bits allow another value.
std::string MakeRandomAddress(RandomSource& random, const std::optional<TargetRange>& range = std::nullopt);

}  // namespace kolt
