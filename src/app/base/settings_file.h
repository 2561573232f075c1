// The settings file: a profile (INI) file read and written with the rules
// of the Windows profile functions (GetPrivateProfileString and
// WritePrivateProfileString), so a file edited by hand or carried between
// the two systems means the same on both.
#pragma once

#include <string>

namespace kolt {

inline constexpr const char* kSettingsSection = "Ruduzo";
inline constexpr const char* kNameKey = "HumanName";
inline constexpr std::size_t kMaxIniValueChars = 255;

// The stored value, at most 255 characters; empty when the file, the
// section or the key is missing or the file cannot be read. Section and
// key match without regard to case.
std::string ReadIniValue(const std::string& file, const std::string& section,
                         const std::string& key);

// Stores the value, creating the file and the section when missing and
// keeping every other line. The file is replaced in one step, so a crash
// never leaves it half written. Control characters in any piece are
// dropped, so a value can never add a line or a section. Returns whether
// the file was written (callers may ignore it).
bool WriteIniValue(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value);

}  // namespace kolt
