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

}  // namespace

std::string MakeRandomAddress(RandomSource& random, const std::optional<TargetRange>& range) {
    const int prefix = range ? std::clamp(range->prefixLength, 0, 32) : 0;
    const std::uint32_t network = range ? range->network : 0;
    std::uint32_t address = 0;
    for (int index = 0; index < 4; ++index) {
        const int fixedOctet = static_cast<int>((network >> (24 - 8 * index)) & 0xFFu);
        const int freeBits = std::clamp(8 * (index + 1) - prefix, 0, 8);
        address = (address << 8) | static_cast<std::uint32_t>(DrawOctet(random, fixedOctet, freeBits));
    }
    return FormatDottedQuad(address);
}

}  // namespace kolt
