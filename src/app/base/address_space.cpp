/*
 * Sorts addresses into the spaces of AddressSpace. IPv4 goes through a first-match scan of a table
 * of network blocks. IPv6 goes through a chain of prefix tests whose order settles overlapping
 * cases, and an IPv4-mapped address is handed to the IPv4 scan.
 */
#include "app/base/address_space.h"

#include <cstddef>
#include <initializer_list>

namespace kolt {

namespace {

struct SpaceBlock {
    std::uint32_t network;
    int prefixLength;
    AddressSpace space;
};

// The blocks do not overlap, so their order does not change the result, and an address in none of
// them is Public; prefixes run from 4 to 24, so the mask shift is 8 to 28 bits.
constexpr SpaceBlock kIpv4Blocks[] = {
    {0x00000000u, 8, AddressSpace::ThisNetwork},     // 0/8
    {0x0A000000u, 8, AddressSpace::Private},         // 10/8
    {0x64400000u, 10, AddressSpace::Shared},         // 100.64/10
    {0x7F000000u, 8, AddressSpace::Loopback},        // 127/8
    {0xA9FE0000u, 16, AddressSpace::LinkLocal},      // 169.254/16
    {0xAC100000u, 12, AddressSpace::Private},        // 172.16/12
    {0xC0000000u, 24, AddressSpace::Protocol},       // 192.0.0/24
    {0xC0000200u, 24, AddressSpace::Documentation},  // 192.0.2/24
    {0xC0A80000u, 16, AddressSpace::Private},        // 192.168/16
    {0xC6120000u, 15, AddressSpace::Benchmarking},   // 198.18/15
    {0xC6336400u, 24, AddressSpace::Documentation},  // 198.51.100/24
    {0xCB007100u, 24, AddressSpace::Documentation},  // 203.0.113/24
    {0xE0000000u, 4, AddressSpace::Multicast},       // 224/4
    {0xF0000000u, 4, AddressSpace::Reserved},        // 240/4
};

// Compares the leading bytes of a with the given ones; the list may hold at most 16 bytes, since a
// is indexed by position.
bool Ipv6StartsWith(const std::array<std::uint8_t, 16>& a, std::initializer_list<std::uint8_t> bytes) {
    std::size_t i = 0;
    for (const std::uint8_t b : bytes)
        if (a[i++] != b) return false;
    return true;
}

bool Ipv6ZeroBefore(const std::array<std::uint8_t, 16>& a, std::size_t end) {
    for (std::size_t i = 0; i < end; ++i)
        if (a[i] != 0) return false;
    return true;
}

}  // namespace

AddressSpace SpaceOfIpv4(std::uint32_t address) {
    for (const SpaceBlock& block : kIpv4Blocks) {
        const std::uint32_t mask = ~std::uint32_t{0} << (32 - block.prefixLength);
        if ((address & mask) == block.network) return block.space;
    }
    return AddressSpace::Public;
}

AddressSpace SpaceOfIpv6(const std::array<std::uint8_t, 16>& a) {
    if (Ipv6ZeroBefore(a, 10) && a[10] == 0xFF && a[11] == 0xFF) {  // ::ffff:a.b.c.d
        return SpaceOfIpv4(std::uint32_t{a[12]} << 24 | std::uint32_t{a[13]} << 16 | std::uint32_t{a[14]} << 8 |
                           a[15]);
    }
    // With fifteen zero bytes, ::1 is Loopback, while :: and every other last byte count as
    // ThisNetwork.
    if (Ipv6ZeroBefore(a, 15)) return a[15] == 1 ? AddressSpace::Loopback : AddressSpace::ThisNetwork;
    if (a[0] == 0xFF) return AddressSpace::Multicast;
    if (a[0] == 0xFE && (a[1] & 0xC0) == 0x80) return AddressSpace::LinkLocal;
    if ((a[0] & 0xFE) == 0xFC) return AddressSpace::Private;
    // 2001:db8::/32 lies inside 2000::/3, so it is tested before the global-unicast check; 3fff::
    // has top bits 001 and is Public, 4000:: is Reserved.
    if (Ipv6StartsWith(a, {0x20, 0x01, 0x0D, 0xB8})) return AddressSpace::Documentation;
    if ((a[0] & 0xE0) != 0x20) return AddressSpace::Reserved;
    return AddressSpace::Public;
}

}  // namespace kolt
