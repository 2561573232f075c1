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

std::optional<std::uint32_t> ParseDottedQuad(const std::string& text) {
    std::uint32_t address = 0;
    std::size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.') return std::nullopt;
            ++pos;
        }
        const std::size_t start = pos;
        unsigned value = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 3) {
            value = value * 10 + static_cast<unsigned>(text[pos] - '0');
            ++pos;
        }
        const std::size_t digits = pos - start;
        if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0')) return std::nullopt;
        address = (address << 8) | value;
    }
    if (pos != text.size()) return std::nullopt;
    return address;
}

std::string FormatDottedQuad(std::uint32_t address) {
    return std::to_string(address >> 24) + '.' + std::to_string((address >> 16) & 0xFFu) + '.' +
           std::to_string((address >> 8) & 0xFFu) + '.' + std::to_string(address & 0xFFu);
}

}  // namespace kolt
