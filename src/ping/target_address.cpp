#include "ping/target_address.h"

#include <algorithm>

namespace kolt {

namespace {

// One octet of an address inside a range whose prefix leaves `freeBits` of
// it to chance; `fixedOctet` holds the range's bits.
int DrawOctet(RandomSource& random, int fixedOctet, int freeBits) {
    if (freeBits <= 0) return fixedOctet;
    const int blockSize = 1 << freeBits;
    const int first = fixedOctet & ~(blockSize - 1);
    // 0 and 255 can only be the ends of a block; drop them unless they are all it has.
    const int low = first == 0 ? 1 : first;
    const int high = first + blockSize - 1 == 255 ? 254 : first + blockSize - 1;
    if (low > high) return first;
    return low + DrawWhole(random, high - low + 1) - 1;
}

struct Block {
    std::uint32_t network;
    int prefixLength;
};

// Loopback always answers and would feed the five-success streak; private,
// shared and link-local space is the user's own network or the provider's,
// which never crosses the link being kept alive; the rest is not routed.
constexpr Block kNotPublic[] = {
    {0x00000000u, 8},   // 0/8 "this" network
    {0x0A000000u, 8},   // 10/8 private
    {0x64400000u, 10},  // 100.64/10 shared (carrier-grade NAT)
    {0x7F000000u, 8},   // 127/8 loopback
    {0xA9FE0000u, 16},  // 169.254/16 link-local
    {0xAC100000u, 12},  // 172.16/12 private
    {0xC0000000u, 24},  // 192.0.0/24 protocol assignments
    {0xC0000200u, 24},  // 192.0.2/24 documentation
    {0xC0A80000u, 16},  // 192.168/16 private
    {0xC6120000u, 15},  // 198.18/15 benchmarking
    {0xC6336400u, 24},  // 198.51.100/24 documentation
    {0xCB007100u, 24},  // 203.0.113/24 documentation
    {0xE0000000u, 4},   // 224/4 multicast
    {0xF0000000u, 4},   // 240/4 reserved
};

std::uint32_t DrawAddress(RandomSource& random, const std::optional<TargetRange>& range) {
    const int prefix = range ? std::clamp(range->prefixLength, 0, 32) : 0;
    const std::uint32_t network = range ? range->network : 0;
    std::uint32_t address = 0;
    for (int index = 0; index < 4; ++index) {
        const int fixedOctet = static_cast<int>((network >> (24 - 8 * index)) & 0xFFu);
        const int freeBits = std::clamp(8 * (index + 1) - prefix, 0, 8);
        address = (address << 8) | static_cast<std::uint32_t>(DrawOctet(random, fixedOctet, freeBits));
    }
    return address;
}

}  // namespace

bool IsPublicUnicast(std::uint32_t address) {
    for (const Block& block : kNotPublic) {
        const std::uint32_t mask = ~std::uint32_t{0} << (32 - block.prefixLength);
        if ((address & mask) == block.network) return false;
    }
    return true;
}

std::uint32_t DrawTargetAddress(RandomSource& random, const std::optional<TargetRange>& range) {
    std::uint32_t address = DrawAddress(random, range);
    if (!range) {
        for (int draw = 1; draw < kMaxAddressDraws && !IsPublicUnicast(address); ++draw) {
            address = DrawAddress(random, range);
        }
    }
    return address;
}

std::string MakeRandomAddress(RandomSource& random, const std::optional<TargetRange>& range) {
    return FormatDottedQuad(DrawTargetAddress(random, range));
}

}  // namespace kolt
