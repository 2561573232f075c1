/*
 * Finds a locale pattern's separator in one pass over its characters, skipping each conversion as
 * a whole unit.
 */
#include "app/base/locale_pattern.h"

namespace kolt {

std::string SeparatorInPattern(std::string_view pattern, const std::string& fallback) {
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '%') {
            ++i;  // the conversion letter, after an optional E or O modifier
            if (i < pattern.size() && (pattern[i] == 'E' || pattern[i] == 'O')) ++i;
            // This may step past the end on "%E"; the loop test then stops.
            ++i;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(pattern[i]);
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // Non-ASCII bytes are passed over.
        if (c < 0x80 && c != ' ' && !letterOrDigit) return std::string(1, pattern[i]);
        ++i;
    }
    return fallback;
}

}  // namespace kolt
