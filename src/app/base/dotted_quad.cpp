/*
 * Reads and writes IPv4 dotted quads, packing the four parts most significant first.
 */
#include "app/base/dotted_quad.h"

namespace kolt {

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
        // A part takes at most three digits: in "1234.0.0.0" it stops at 123, and the next test
        // finds '4' where a dot must be.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 3) {
            value = value * 10 + static_cast<unsigned>(text[pos] - '0');
            ++pos;
        }
        const std::size_t digits = pos - start;
        if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0')) return std::nullopt;
        address = (address << 8) | value;
    }
    // Anything after the fourth part, such as a trailing dot or blank, refuses the whole text.
    if (pos != text.size()) return std::nullopt;
    return address;
}

std::string FormatDottedQuad(std::uint32_t address) {
    return std::to_string(address >> 24) + '.' + std::to_string((address >> 16) & 0xFFu) + '.' +
           std::to_string((address >> 8) & 0xFFu) + '.' + std::to_string(address & 0xFFu);
}

}  // namespace kolt
