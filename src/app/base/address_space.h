// Which kind of space an IP address lies in: the public internet, or one of
// the blocks set aside for a purpose (private networks, loopback, link-local,
// documentation, ...). One table for the whole program: the random targets
// keep to public space, and the web check keeps its redirects in the space
// its host is in.
#pragma once

#include <array>
#include <cstdint>

namespace kolt {

enum class AddressSpace {
    Public,         // anything not below
    ThisNetwork,    // 0/8, and :: (unspecified)
    Private,        // 10/8, 172.16/12, 192.168/16, and fc00::/7 (unique local)
    Shared,         // 100.64/10: a provider's carrier-grade NAT
    Loopback,       // 127/8, ::1
    LinkLocal,      // 169.254/16, fe80::/10
    Protocol,       // 192.0.0/24: protocol assignments
    Documentation,  // 192.0.2/24, 198.51.100/24, 203.0.113/24, 2001:db8::/32
    Benchmarking,   // 198.18/15
    Multicast,      // 224/4, ff00::/8
    Reserved,       // 240/4, and IPv6 outside global unicast 2000::/3
};

// An IPv4 address in host byte order.
AddressSpace SpaceOfIpv4(std::uint32_t address);

// An IPv6 address in network byte order. An IPv4-mapped address
// (::ffff:a.b.c.d) is the IPv4 address it carries.
AddressSpace SpaceOfIpv6(const std::array<std::uint8_t, 16>& address);

}  // namespace kolt
