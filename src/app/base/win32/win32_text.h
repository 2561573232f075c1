// UTF-8, as the logic speaks, to and from the UTF-16 of the Win32 calls.
#pragma once

#include <string>
#include <string_view>

namespace kolt::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// A lone CR breaks a line in the texts the program stores; a Win32 edit or
// static control breaks only at CR LF.
std::wstring ForDisplay(std::string_view utf8);

}  // namespace kolt::win32
