#include "app/base/temporary_name.h"

#include <random>

namespace kolt {

namespace {
constexpr char kSuffixChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
}  // namespace

std::string RandomTemporarySuffix() {
    // Seeded once per thread from the system: two processes started in the
    // same instant still draw different names.
    thread_local std::mt19937 generator{std::random_device{}()};
    // The array also holds the terminating null, so its 62 characters take indexes 0 to sizeof -
    // 2, which is 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kSuffixChars - 2);
    std::string suffix;
    for (std::size_t i = 0; i < kTemporarySuffixChars; ++i) suffix += kSuffixChars[pick(generator)];
    return suffix;
}

std::string TemporaryPrefixOf(const std::string& file) { return file + ".tmp-"; }

bool IsTemporaryNameOf(const std::string& fileName, const std::string& entry) {
    const std::string legacy = fileName + ".tmp";
    if (entry == legacy) return true;
    const std::string prefix = TemporaryPrefixOf(fileName);
    // The length is checked first, so only an entry of exactly prefix plus six characters goes on
    // to the prefix and character tests.
    if (entry.size() != prefix.size() + kTemporarySuffixChars || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    // Every suffix character must be an ASCII letter or digit: "a.tmp-ab_cde" is refused.
    for (std::size_t i = prefix.size(); i < entry.size(); ++i)
        if (!IsLetterOrDigit(entry[i])) return false;
    return true;
}

}  // namespace kolt
