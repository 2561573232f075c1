// The success remark and the two kinds of result the tally counts, named
// once for the remarks, the tally, the success streak and the status window.
#pragma once

namespace kolt {

// The remark of an answered ping.
inline constexpr const char* kSuccessRemark = "Ping - Hello!";
// What the streak keeps of it: the upper-cased text from its eighth
// character on ("Ping - " is seven characters long).
inline constexpr int kStreakMarkOffset = 7;
inline constexpr const char* kStreakMark = "HELLO!";
// The success remark upper-cased: the tally counts it in any letter case.
inline constexpr const char* kSuccessRemarkUpper = "PING - HELLO!";

// The tally's two kinds.
inline constexpr const char* kLiveKind = "A real live computer!";
inline constexpr const char* kNobodyKind = "No one at that IP";

}  // namespace kolt
