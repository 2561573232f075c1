// Text from older files, written in a single-byte code page, read as UTF-8.
#pragma once

#include <string>

namespace kolt {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF).
bool IsUtf8(const std::string& bytes);

// The text as UTF-8: unchanged when it already is, otherwise read byte by
// byte as Windows-1252, the code page such files were written in ("Jos\xE9"
// gives "José"). The five bytes that page leaves undefined keep their own
// code points.
std::string Utf8FromStoredText(const std::string& bytes);

}  // namespace kolt
