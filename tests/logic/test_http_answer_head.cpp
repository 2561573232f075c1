#include <gtest/gtest.h>

#include <string>

#include "connect/http_answer_head.h"

namespace kolt::test {
namespace {

struct AnswerHeadCase {
    const char* what;
    std::string received;
    bool connectionEnded;
    AnswerHeadKind kind;
    std::string location;
};

void Check(const AnswerHeadCase& c) {
    const AnswerHead head = JudgeAnswerHead(c.received, c.connectionEnded);
    EXPECT_EQ(head.kind, c.kind) << c.what;
    EXPECT_EQ(head.location, c.location) << c.what;
}

TEST(HttpAnswerHead, OnlyTheFiveRedirectStatusesAreFollowed) {
    for (int status = 100; status < 600; ++status) {
        const std::string received =
            "HTTP/1.1 " + std::to_string(status) + " X\r\nLocation: http://127.0.0.1:8/next\r\n\r\n";
        const bool followed = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        EXPECT_EQ(IsFollowedRedirect(status), followed) << status;
        const AnswerHead head = JudgeAnswerHead(received, false);
        EXPECT_EQ(head.kind, followed ? AnswerHeadKind::Redirect : AnswerHeadKind::Answered) << status;
        EXPECT_EQ(head.location, followed ? "http://127.0.0.1:8/next" : "") << status;
    }
}

TEST(HttpAnswerHead, ARedirectsLocationIsReadFromItsHeaderLines) {
    const AnswerHeadCase cases[] = {
        {"name in any case, blanks trimmed", "HTTP/1.1 302 Found\r\nlOcAtIoN: \t /next \t\r\n\r\n", false,
         AnswerHeadKind::Redirect, "/next"},
        {"no blank after the colon", "HTTP/1.1 301 Moved\r\nLocation:/a?b=c\r\n\r\n", false,
         AnswerHeadKind::Redirect, "/a?b=c"},
        {"bare line feeds", "HTTP/1.0 307 Temporary\nServer: x\nLocation: next\n\nbody", false,
         AnswerHeadKind::Redirect, "next"},
        {"the first of two", "HTTP/1.1 308 P\r\nLocation: /one\r\nLocation: /two\r\n\r\n", false,
         AnswerHeadKind::Redirect, "/one"},
        {"among other lines", "HTTP/1.1 303 See Other\r\nSet-Cookie: a=b\r\nLocation: https://x/\r\nVary: *\r\n\r\n",
         false, AnswerHeadKind::Redirect, "https://x/"},
        {"no Location: the redirect is the answer", "HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n", false,
         AnswerHeadKind::Answered, ""},
        {"an empty Location", "HTTP/1.1 302 Found\r\nLocation:   \r\n\r\n", false, AnswerHeadKind::Answered, ""},
        {"names that only look alike", "HTTP/1.1 302 F\r\nX-Location: /x\r\nLocations: /y\r\nLocation /z\r\n\r\n",
         false, AnswerHeadKind::Answered, ""},
        {"a Location in the body", "HTTP/1.1 302 Found\r\n\r\nLocation: /body\r\n", false,
         AnswerHeadKind::Answered, ""},
    };
    for (const AnswerHeadCase& c : cases) Check(c);
}

// A redirect waits for its whole head; the end of the connection ends it,
// and a connection ended before the status line is over is no answer.
TEST(HttpAnswerHead, ARedirectsHeadEndsAtItsBlankLineOrTheConnectionsEnd) {
    const AnswerHeadCase cases[] = {
        {"status line only", "HTTP/1.1 302 Found\r\n", false, AnswerHeadKind::NeedMore, ""},
        {"Location, no blank line yet", "HTTP/1.1 302 Found\r\nLocation: /next\r\n", false,
         AnswerHeadKind::NeedMore, ""},
        {"Location line not over", "HTTP/1.1 302 Found\r\nLocation: /ne", false, AnswerHeadKind::NeedMore, ""},
        {"hung up after the Location", "HTTP/1.1 302 Found\r\nLocation: /next\r\n", true,
         AnswerHeadKind::Redirect, "/next"},
        {"hung up inside the Location line", "HTTP/1.1 302 Found\r\nLocation: /next", true,
         AnswerHeadKind::Redirect, "/next"},
        {"hung up after the status line", "HTTP/1.1 302 Found\r\n", true, AnswerHeadKind::Answered, ""},
        {"a plain answer does not wait", "HTTP/1.1 200 OK\r\n", false, AnswerHeadKind::Answered, ""},
        {"hung up inside the status line", "HTTP/1.1 200 OK", true, AnswerHeadKind::NotHttp, ""},
        {"hung up before a byte", "", true, AnswerHeadKind::NotHttp, ""},
        {"nothing yet", "", false, AnswerHeadKind::NeedMore, ""},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n", false, AnswerHeadKind::NotHttp, ""},
    };
    for (const AnswerHeadCase& c : cases) Check(c);
}

// The status line and header lines share one bound: what ends past it is
// not read, and a redirect whose Location is not within it is the answer.
TEST(HttpAnswerHead, TheBoundCoversStatusLineAndHeaderLines) {
    const std::string status = "HTTP/1.1 302 Found\r\n";
    const std::string location = "Location: /next\r\n";
    // `prefix`, then a header line whose line feed is byte `lineEndAt` of the answer.
    const auto padded = [](const std::string& prefix, std::size_t lineEndAt) {
        return prefix + "X-Pad: " + std::string(lineEndAt - prefix.size() - 8, 'p') + "\r\n";
    };
    const std::string lastFits = padded(status + location, kMaxAnswerHeadBytes);
    ASSERT_EQ(lastFits.size(), kMaxAnswerHeadBytes + 1);
    const AnswerHeadCase cases[] = {
        {"the blank line ends at the bound", lastFits.substr(0, lastFits.size() - 4) + "\r\n\r\n", false,
         AnswerHeadKind::Redirect, "/next"},
        {"Location within, lines on without end", lastFits + "X-More: 1\r\n", false, AnswerHeadKind::Redirect,
         "/next"},
        {"Location within, the last line ends at the bound", lastFits, false, AnswerHeadKind::Redirect, "/next"},
        {"Location within, the last line not over", lastFits.substr(0, lastFits.size() - 1), false,
         AnswerHeadKind::NeedMore, ""},
        {"Location ends at the bound", padded(status, kMaxAnswerHeadBytes - location.size()) + location + "\r\n",
         false, AnswerHeadKind::Redirect, "/next"},
        {"Location ends just past the bound",
         padded(status, kMaxAnswerHeadBytes - location.size() + 1) + location + "\r\n", false,
         AnswerHeadKind::Answered, ""},
        {"Location cut by the bound, then a hang-up", padded(status, kMaxAnswerHeadBytes - 10) + "Location: /next",
         true, AnswerHeadKind::Answered, ""},
        {"status line up to the bound",
         "HTTP/1.1 302 " + std::string(kMaxAnswerHeadBytes - 14, 'x') + "\r\n" + location + "\r\n", false,
         AnswerHeadKind::Answered, ""},
    };
    for (const AnswerHeadCase& c : cases) Check(c);
}

}  // namespace
}  // namespace kolt::test
