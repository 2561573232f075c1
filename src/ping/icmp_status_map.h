// How ICMP answers and local send failures become IP status codes.
#pragma once

#include <cstdint>
#include <optional>
#include <system_error>

namespace kolt {

namespace icmptype {
inline constexpr std::uint8_t kEchoReply = 0;
inline constexpr std::uint8_t kDestUnreachable = 3;
inline constexpr std::uint8_t kSourceQuench = 4;
inline constexpr std::uint8_t kEchoRequest = 8;
inline constexpr std::uint8_t kTimeExceeded = 11;
inline constexpr std::uint8_t kParameterProblem = 12;
}  // namespace icmptype

// The status an ICMP error of this type and code stands for; none for a
// type that says nothing about an echo (redirects, router adverts, ...).
std::optional<std::int32_t> StatusForIcmpError(std::uint8_t type, std::uint8_t code);

// The status of an echo that could not even be sent: a local routing error
// keeps its unreachable code, anything else is a general failure.
std::int32_t StatusForSendFailure(std::errc error);

}  // namespace kolt
