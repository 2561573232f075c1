#include "connect/http_status_line.h"

#include "app/base/text.h"

namespace kolt {

namespace {

// "HTTP/1.1 200", as far as the bytes go; false at the first byte that
// cannot belong to a status line.
bool CouldStartStatusLine(std::string_view s) {
    constexpr std::string_view kShape = "HTTP/9.9 999";
    for (std::size_t i = 0; i < s.size() && i < kShape.size(); ++i) {
        const char want = kShape[i];
        if (want == '9' ? !IsAsciiDigit(s[i]) : s[i] != want) return false;
    }
    return true;
}

}  // namespace

AnswerStart JudgeAnswerStart(std::string_view received) {
    const std::size_t lineEnd = received.find('\n');
    const std::string_view line = received.substr(0, lineEnd);
    if (!CouldStartStatusLine(line)) return AnswerStart::NotHttp;
    if (lineEnd == std::string_view::npos)
        return received.size() > kMaxBytesBeforeStatusLine ? AnswerStart::NotHttp : AnswerStart::NeedMore;
    if (lineEnd > kMaxBytesBeforeStatusLine) return AnswerStart::NotHttp;
    // The code must be whole and stand alone: "HTTP/1.1 200" or "HTTP/1.1 200 OK".
    std::string_view rest = line;
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    if (rest.size() < 12 || (rest.size() > 12 && rest[12] != ' ')) return AnswerStart::NotHttp;
    return AnswerStart::Answered;
}

}  // namespace kolt
