// Reading the date and time separators out of a locale's strftime patterns.
#pragma once

#include <string>
#include <string_view>

namespace kolt {

// The first character of the pattern that is neither part of a conversion
// ("%d", "%Ey", "%Om") nor a letter, digit or blank: "%d.%m.%Y" gives ".".
// The fallback when there is none. Reads nothing beyond the view, also when
// the pattern ends inside a conversion ("%", "%E", "%O").
std::string SeparatorInPattern(std::string_view pattern, const std::string& fallback);

}  // namespace kolt
