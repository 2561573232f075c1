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
// first octet first, drawn again (a bounded number of times) until the
// address is public unicast. Inside a range, taken as given: one draw for every octet the prefix
// leaves (partly) free, the fixed ones copied, and 0 and 255 avoided in
// every octet whose free bits allow another value.
std::uint32_t DrawTargetAddress(RandomSource& random, const std::optional<TargetRange>& range = std::nullopt);
// The same, as a dotted quad.
std::string MakeRandomAddress(RandomSource& random, const std::optional<TargetRange>& range = std::nullopt);

// How often a draw from the whole space is repeated at most. A fair source
// gives a public address six times in seven, so the bound is never met in
// practice; it only keeps a broken source from hanging the run.
inline constexpr int kMaxAddressDraws = 100;

// False for the blocks a ping could never usefully cross the link to:
// "this" network, private and shared space, loopback, link-local, the
// protocol, test and benchmark blocks, multicast and reserved space.
bool IsPublicUnicast(std::uint32_t address);

}  // namespace kolt
