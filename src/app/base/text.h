// Text helpers the program's texts share: upper case, control characters,
// cutting UTF-8 to a number of characters, text of older single-byte files.
#pragma once

#include <cstddef>
#include <string>

namespace kolt {

// An ASCII digit, 0 to 9, whatever the user's locale.
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The last two decimal digits of `n` (n >= 0), "07" for 7: the hours,
// minutes and seconds of a time of day.
std::string TwoDigits(int n);

// Upper case for the program's own ASCII texts, whatever the user's locale.
std::string UpperAscii(std::string s);

// Drops CR, LF and every other control character (C0 below 0x20, DEL, and
// C1 from U+0080 to U+009F, also as single bytes outside UTF-8), so a text
// can never start a new line in a file nor a command on a terminal: the one
// rule for text from outside (a stored name) on its way to any output.
std::string WithoutControlChars(const std::string& text);

// The first `maxChars` characters of UTF-8 text; a character is never split.
std::string CutToChars(const std::string& text, std::size_t maxChars);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF).
bool IsUtf8(const std::string& bytes);

// Text from an older file as UTF-8: unchanged when it already is, otherwise
// read byte by byte as Windows-1252, the single-byte code page such files
// were written in ("Jos\xE9" gives "José"). The five bytes that page leaves
// undefined keep their own code points.
std::string Utf8FromStoredText(const std::string& bytes);

}  // namespace kolt
