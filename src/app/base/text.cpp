#include "app/base/text.h"

#include <cstdint>

namespace kolt {

std::string TwoDigits(int n) {
    return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

std::string UpperAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

std::string CutToChars(const std::string& text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes are 10xxxxxx; every other byte starts a character.
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCharacter && chars++ == maxChars) return text.substr(0, i);
    }
    return text;
}

namespace {

// Windows-1252 0x80..0x9F; the rest of the page equals Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The length of the well-formed UTF-8 character at `i` (no overlong form,
// no surrogate, nothing beyond U+10FFFF), its code point in `cp`; 0 when no
// such character starts there.
std::size_t Utf8CharAt(const std::string& bytes, std::size_t i, std::uint32_t* cp = nullptr) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    std::size_t more = 0;
    std::uint32_t value = 0;
    std::uint32_t least = 0;
    if (c < 0x80) {
        if (cp != nullptr) *cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        more = 1, value = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        more = 2, value = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        more = 3, value = c & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() - i <= more) return 0;
    for (std::size_t k = 1; k <= more; ++k) {
        const unsigned char n = static_cast<unsigned char>(bytes[i + k]);
        if ((n & 0xC0) != 0x80) return 0;
        value = (value << 6) | (n & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    if (cp != nullptr) *cp = value;
    return more + 1;
}

// C0 (line ends and tabs among them), DEL and C1: the code points a
// terminal may take as the start of a command rather than as text.
bool IsControl(std::uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

bool IsUtf8(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8CharAt(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string WithoutControlChars(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = 0;
        const std::size_t length = Utf8CharAt(text, i, &cp);
        // A byte that starts no character stands for itself, as a terminal
        // working in a single-byte code page reads it: 0x80 to 0x9F are
        // its controls there.
        if (length == 0) cp = static_cast<unsigned char>(text[i]);
        const std::size_t taken = length == 0 ? 1 : length;
        if (!IsControl(cp)) out.append(text, i, taken);
        i += taken;
    }
    return out;
}

std::string Utf8FromStoredText(const std::string& bytes) {
    if (IsUtf8(bytes)) return bytes;
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char b : bytes) {
        const unsigned char c = static_cast<unsigned char>(b);
        AppendUtf8(out, c >= 0x80 && c < 0xA0 ? kHighControls[c - 0x80] : c);
    }
    return out;
}

}  // namespace kolt
