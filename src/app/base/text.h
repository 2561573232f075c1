// Text helpers the program's texts share: upper case, control characters,
// cutting UTF-8 to a number of characters.
#pragma once

#include <cstddef>
#include <string>

namespace kolt {

// Upper case for the program's own ASCII texts, whatever the user's locale.
std::string UpperAscii(std::string s);

// Drops CR, LF and every other control character (below 0x20, and DEL), so
// a text can never start a new line in a file.
std::string WithoutControlChars(const std::string& text);

// The first `maxChars` characters of UTF-8 text; a character is never split.
std::string CutToChars(const std::string& text, std::size_t maxChars);

}  // namespace kolt
