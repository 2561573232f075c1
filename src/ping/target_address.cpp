#include "ping/target_address.h"

#include <algorithm>

#include "app/base/address_space.h"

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

// Loopback always answers and would feed the five-success streak; private,
// shared and link-local space is the user's own network or the provider's,
// which never crosses the link being kept alive; the rest is not routed.
bool IsPublicUnicast(std::uint32_t address) { return SpaceOfIpv4(address) == AddressSpace::Public; }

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
