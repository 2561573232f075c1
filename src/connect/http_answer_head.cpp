#include "connect/http_answer_head.h"

#include <optional>

namespace kolt {

namespace {

// The code of a line JudgeAnswerStart took for a status line:
// "HTTP/1.1 302 ...", the digits at 9 to 11.
int StatusCodeOf(std::string_view statusLine) {
    return (statusLine[9] - '0') * 100 + (statusLine[10] - '0') * 10 + (statusLine[11] - '0');
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Header names are case-insensitive; these are ASCII.
bool NameIs(std::string_view name, std::string_view lowerCaseWanted) {
    if (name.size() != lowerCaseWanted.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = (name[i] >= 'A' && name[i] <= 'Z') ? char(name[i] - 'A' + 'a') : name[i];
        if (c != lowerCaseWanted[i]) return false;
    }
    return true;
}

// The value of a "Location:" header line (its line end taken off).
std::optional<std::string_view> LocationIn(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !NameIs(line.substr(0, colon), "location")) return std::nullopt;
    return TrimBlanks(line.substr(colon + 1));
}

}  // namespace

bool IsFollowedRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

AnswerHead JudgeAnswerHead(std::string_view received, bool connectionEnded) {
    switch (JudgeAnswerStart(received)) {
        case AnswerStart::NotHttp: return {AnswerHeadKind::NotHttp, {}};
        // A connection closed before its status line is over is no answer.
        case AnswerStart::NeedMore: return {connectionEnded ? AnswerHeadKind::NotHttp : AnswerHeadKind::NeedMore, {}};
        case AnswerStart::Answered: break;
    }
    if (!IsFollowedRedirect(StatusCodeOf(received))) return {AnswerHeadKind::Answered, {}};

    // Only lines that end within the bound count, as for the status line.
    const std::string_view head = received.substr(0, kMaxAnswerHeadBytes + 1);
    std::optional<std::string_view> location;
    bool blankLineCame = false;
    std::size_t start = head.find('\n') + 1;
    while (start < head.size() && !blankLineCame) {
        std::size_t end = head.find('\n', start);
        if (end == std::string_view::npos) {
            // The end of the connection ends its last line too.
            if (!connectionEnded || received.size() > kMaxAnswerHeadBytes) break;
            end = head.size();
        }
        std::string_view line = head.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        if (line.empty()) {
            blankLineCame = true;
        } else if (!location) {
            location = LocationIn(line);
        }
    }
    const bool headIsWhole = blankLineCame || connectionEnded || received.size() > kMaxAnswerHeadBytes;
    if (!headIsWhole) return {AnswerHeadKind::NeedMore, {}};
    if (!location || location->empty()) return {AnswerHeadKind::Answered, {}};
    return {AnswerHeadKind::Redirect, std::string(*location)};
}

}  // namespace kolt
