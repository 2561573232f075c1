#include "app/base/timestamp.h"

#include <charconv>

namespace kolt {

namespace {

// At least `width` digits, zeros in front, as printf's %0*d (no printf: on
// Windows that would link the run-time's whole formatting machinery).
std::string Padded(int value, std::size_t width) {
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    std::string text(digits, error == std::errc() ? end : digits);
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t shown = text.size() - (negative ? 1 : 0);
    if (shown < width) text.insert(negative ? 1 : 0, width - shown, '0');
    return text;
}

}  // namespace

std::string FormatTimestamp(const LocalDateTime& t, const platform::DateTimeSeparators& sep) {
    return Padded(t.month, 2) + sep.date + Padded(t.day, 2) + sep.date + Padded(t.year, 4) + " " +
           Padded(t.hour, 2) + sep.time + Padded(t.minute, 2) + sep.time + Padded(t.second, 2);
}

}  // namespace kolt
