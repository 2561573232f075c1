/*
 * Converts between UTF-8 and UTF-16 with the system's two-pass calls: the first pass only
 * measures, the second fills a buffer of exactly that length. ForDisplay widens a stored text and
 * turns every line break into CR LF.
 */
#include "app/base/win32/win32_text.h"

#include "app/base/win32/windows_api.h"

namespace kolt::win32 {

std::wstring Widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    // With a null output buffer and size zero, the call returns only the number of UTF-16 units
    // needed.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), narrow.data(), n, nullptr,
                        nullptr);
    return narrow;
}

std::wstring ForDisplay(std::string_view utf8) {
    const std::wstring wide = Widen(utf8);
    std::wstring shown;
    shown.reserve(wide.size() + 16);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const wchar_t c = wide[i];
        if (c == L'\r') {
            shown += L"\r\n";
            // A CR already followed by LF is written once as a pair, so "a\r\nb" stays one break
            // rather than becoming two.
            if (i + 1 < wide.size() && wide[i + 1] == L'\n') ++i;
        } else if (c == L'\n') {
            shown += L"\r\n";
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace kolt::win32
