// What the first bytes of a web host's answer say: an HTTP status line is
// the whole answer the connectivity check needs.
#pragma once

#include <cstddef>
#include <string_view>

namespace kolt {

// The longest status line a check waits for, its line feed not counted. A
// status line is a few dozen bytes; a host that sends more without one is
// not answering. The bound is on the bytes themselves, never on how they
// arrive: a line of this length and its line feed are an answer however
// they are split between reads.
inline constexpr std::size_t kMaxBytesBeforeStatusLine = 4096;

enum class AnswerStart {
    NeedMore,  // no whole first line yet, and its line feed may still come within the bound
    Answered,  // a status line: "HTTP/<digit>.<digit> <three digits>..."
    NotHttp,   // anything else, or the bound passed without a line end
};

// Judges the bytes received so far (the start of the answer).
AnswerStart JudgeAnswerStart(std::string_view received);

}  // namespace kolt
