// What the head of a web host's answer (status line and header lines) says
// to a check that follows redirects the way WinINet does: a redirect's
// Location is followed, any other status line is the answer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "connect/http_status_line.h"

namespace kolt {

// The status line and the header lines share one bound: a redirect's head
// is a few hundred bytes, and a host that sends more before its blank line
// is not told apart by reading on.
inline constexpr std::size_t kMaxAnswerHeadBytes = kMaxBytesBeforeStatusLine;

// Redirects followed in one open. Real sites chain one or two (plain to
// secure, bare name to www); a chain longer than this is a loop, and a loop
// must end as no answer.
inline constexpr int kMaxRedirectsFollowed = 10;

enum class AnswerHeadKind {
    NeedMore,  // the answer so far decides nothing yet
    NotHttp,   // no status line: the address did not open
    Answered,  // a status line that is the answer (no redirect to follow)
    Redirect,  // a redirect status with a Location to follow
};

struct AnswerHead {
    AnswerHeadKind kind = AnswerHeadKind::NeedMore;
    std::string location;  // for Redirect: the Location value, blanks trimmed
};

// The statuses an HTTP client follows to their Location: 301, 302, 303,
// 307 and 308.
bool IsFollowedRedirect(int status);

// Judges the bytes received so far; `connectionEnded` when the host has
// closed the connection (or it broke) after them, so no more will come.
//
// A status line that is not a followed redirect is the answer at once. For a
// redirect the header lines are read until their blank line, the bound or
// the end of the connection, whichever comes first, and the first Location
// among the lines whole within the bound is followed. A redirect without
// one, also when its header lines run past the bound, is the answer itself:
// the host has answered in HTTP, and the check asks no more than that. A
// real site's redirect can carry kilobytes of cookies and policies before
// its Location; WinINet reads on and follows it to a page that answers, so
// counting such a redirect as an answer gives the verdict WinINet gives,
// while counting it as none would call a working line down.
AnswerHead JudgeAnswerHead(std::string_view received, bool connectionEnded);

}  // namespace kolt
