// The names of the temporary files a save writes through: every save makes
// its own, "<file>.tmp-" and six letters or digits, beside the file, so two
// copies of the program saving at once never write into each other's. The
// same pattern tells a save which leftovers of a killed save are ours to
// take away.
#pragma once

#include <functional>
#include <string>

namespace kolt {

inline constexpr std::size_t kTemporarySuffixChars = 6;
// A temporary file unchanged for this long is a killed save's leftover, not
// a save in progress.
inline constexpr long kStaleTemporarySeconds = 60;

// The next six letters or digits to try; tests give their own.
using TemporarySuffixes = std::function<std::string()>;

// Six letters or digits drawn from the system's random source.
std::string RandomTemporarySuffix();

// "<file>.tmp-": what every temporary name of the file starts with.
std::string TemporaryPrefixOf(const std::string& file);

// Whether `entry`, a name in the folder of the file named `fileName`, is one
// of its temporary files: "<fileName>.tmp-" and six letters or digits, or
// "<fileName>.tmp", the one name older versions wrote through.
bool IsTemporaryNameOf(const std::string& fileName, const std::string& entry);

}  // namespace kolt
