// The About box's own words.
#pragma once

#include <string>

namespace kolt {

inline constexpr const char* kAboutCaption = "About";
inline constexpr const char* kAboutTitle = "Orvenna's Ruduzo";
inline constexpr const char* kAboutVersion = "Version: December 12, 2001";
inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";
inline constexpr const char* kCheckConnection =
    "Please check your internet connection, you may not be connected to the internet right now.";
inline constexpr const char* kCheckConnectionCaption = " ";

// The five command lines, joined by a bare CR.
std::string CommandSummary();

// Four paragraphs, each opened by four blanks and closed by CR LF CR LF.
std::string DisclaimerText();

}  // namespace kolt
