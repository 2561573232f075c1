// ICMP echo packets as bytes: the request we send and the reading of what
// comes back. Addresses are IPv4 in host byte order.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kolt {

// What identifies the answer to one echo request.
struct EchoKey {
    std::uint32_t address = 0;  // where the request went
    std::uint16_t identifier = 0;
    std::uint16_t sequence = 0;
};

// The internet checksum (one's complement sum of 16-bit words).
std::uint16_t InternetChecksum(std::span<const std::uint8_t> bytes);

// An echo request (type 8) with the checksum filled in.
std::vector<std::uint8_t> BuildEchoRequest(std::uint16_t identifier, std::uint16_t sequence,
                                           const std::string& payload);

// Reading a received packet: the status it answers the echo with (0 for the
// echo reply, an error status for an ICMP error quoting our request), or
// none when it belongs to another echo, another program or nothing at all.
// A packet too short for what it claims to hold is none, never read past.

// A whole IPv4 datagram, as a raw ICMP socket receives it.
std::optional<std::int32_t> MatchRawDatagram(std::span<const std::uint8_t> datagram, const EchoKey& key);

// The ICMP message alone, as an ICMP datagram socket receives it, with the
// sender's address.
std::optional<std::int32_t> MatchIcmpMessage(std::span<const std::uint8_t> message, std::uint32_t sender,
                                             const EchoKey& key);

// An error the system queued for our socket: its ICMP type and code, the
// destination of the request it concerns and that request's ICMP part.
std::optional<std::int32_t> MatchQueuedError(std::uint8_t type, std::uint8_t code,
                                             std::uint32_t originalDestination,
                                             std::span<const std::uint8_t> originalRequest,
                                             const EchoKey& key);

}  // namespace kolt
