// How a value read from the registry becomes the text the About box works
// with. Kept apart from the registry calls so the rules can be tested on any
// system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kolt {

inline constexpr std::uint32_t kRegString = 1;  // REG_SZ
inline constexpr std::uint32_t kRegDword = 4;   // REG_DWORD (little-endian)

// `data` is the buffer the value was read into and `size` the byte count
// the registry reported (never trusted beyond the buffer).
// - A string loses its terminating NUL when the reported size counts one;
//   one stored without a terminator keeps every character.
// - A 32-bit number becomes "&h" and its eight hexadecimal digits, most
//   significant byte first ("&h00000105"); every byte keeps both digits,
//   so no value can be mistaken for another.
// - Any other type leaves `callerValue` as it was.
std::string RegistryValueText(std::uint32_t type, std::string_view data, std::size_t size,
                              const std::string& callerValue);

}  // namespace kolt
