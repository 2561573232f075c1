// The settings file: a profile (INI) file read and written with the rules
// of the Windows profile functions (GetPrivateProfileString and
// WritePrivateProfileString), so a file edited by hand or carried between
// the two systems means the same on both. It is the user's data: a file
// that cannot be read whole is never written, and a save keeps everything
// else of it as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "app/base/platform.h"

namespace kolt {

inline constexpr const char* kSettingsSection = "Ruduzo";
inline constexpr const char* kNameKey = "HumanName";
inline constexpr std::size_t kMaxIniValueChars = 255;
// Far more than any settings file needs; a larger "file" (a link to an
// endless device, say) is not a settings file.
inline constexpr std::size_t kMaxSettingsBytes = 1024 * 1024;

// How the settings file is read; tests put in one that fails.
using SettingsReader = std::function<platform::FileContent(const std::string& path)>;

// The file whole, at most kMaxSettingsBytes, without ever blocking.
platform::FileContent ReadSettingsFile(const std::string& path);

// The stored value in the file's bytes, as UTF-8 (a value in the older
// single-byte code page is converted), at most 255 characters; empty when
// the section or the key is missing. Section and key are taken by the
// writer's rule (control characters and surrounding blanks dropped, see
// WriteIniValue) and match without regard to case; a name the writer
// refuses is never found.
std::string IniValueIn(const std::string& fileBytes, const std::string& section, const std::string& key);

// The stored value; empty when the file, the section or the key is missing
// or the file cannot be read.
std::string ReadIniValue(const std::string& file, const std::string& section,
                         const std::string& key);

// Stores the value, creating the file and the section when missing. Every
// other byte of the file stays as it was, line ends included; new lines
// take the file's line end. The file is replaced in one step (see
// platform::ReplaceFileContent). Control characters in the value are
// dropped, so it can never add a line or a section; section and key lose
// them and their surrounding blanks too. Refused, writing nothing: a file
// that cannot be read whole, a file the user may not write, a section that
// is empty or holds "]", and a key that is empty, holds "=" or starts with
// "[", since any of these would read back under another name. Returns whether the file was written;
// `whyNot` then says why not, in words for the user.
bool WriteIniValue(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value, std::string& whyNot,
                   const SettingsReader& read = ReadSettingsFile);
bool WriteIniValue(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value);

}  // namespace kolt
