/*
 * Tests JudgeAnswerHead, which reads the bytes an HTTP host has sent so far, along with whether
 * the connection has ended, and gives NeedMore, Answered, Redirect with its Location, or NotHttp.
 * A caller keeps the first verdict that is not NeedMore, so the cases check both when a head must
 * wait and when it may be judged early. The tests cover which statuses are followed, how a
 * Location header line is found, how a hang-up ends a head, and the byte bound shared by the
 * status line and the header lines. The last test feeds the same bytes in every split and expects
 * a single verdict.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connect/http_answer_head.h"

namespace kolt::test {
namespace {

// Holds one input and its expected verdict. what labels a failure, and location is expected empty
// for every kind but Redirect.
struct AnswerHeadCase {
    const char* what;
    std::string received;
    bool connectionEnded;
    AnswerHeadKind kind;
    std::string location;
};

// Judges the whole input in one call, so this path never sees bytes arrive in parts.
void Check(const AnswerHeadCase& c) {
    const AnswerHead head = JudgeAnswerHead(c.received, c.connectionEnded);
    EXPECT_EQ(head.kind, c.kind) << c.what;
    EXPECT_EQ(head.location, c.location) << c.what;
}

// Every status from 100 to 599 comes with the same Location line. Only 301, 302, 303, 307 and 308
// become Redirect; any other is Answered, with its Location ignored.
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
    // Header names match in any case, and spaces and tabs around the value are trimmed. Bare line
    // feeds end lines just as CR LF does, and the first Location wins. A redirect with no Location
    // or an empty one is an ordinary answer. Only a line named exactly Location, followed by a
    // colon, counts, and nothing past the blank line is read.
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
    // A redirect stays NeedMore until its blank line, unless the connection ends. Then a Location
    // already seen, even in an unfinished line, gives Redirect, and none gives Answered. Any other
    // status is Answered once its status line ends. Before that point, a hang-up or a first line
    // that is not HTTP gives NotHttp, and no bytes yet gives NeedMore.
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
        // Puts the X-Pad line's line feed at index lineEndAt, so the result is lineEndAt + 1
        // bytes. "X-Pad: " takes 7 bytes and CR LF 2, hence the minus 8.
        return prefix + "X-Pad: " + std::string(lineEndAt - prefix.size() - 8, 'p') + "\r\n";
    };
    // lastFits ends with a header line whose line feed sits at index kMaxAnswerHeadBytes, the last
    // byte still within the bound.
    const std::string lastFits = padded(status + location, kMaxAnswerHeadBytes);
    ASSERT_EQ(lastFits.size(), kMaxAnswerHeadBytes + 1);
    // Once a redirect's head reaches the bound without a blank line, it is judged on the lines
    // that ended within it: Redirect if Location is among them, otherwise Answered. Only an
    // unfinished line short of the bound makes it wait. A Location line feed at index
    // kMaxAnswerHeadBytes + 1 is past the bound, and a status line that fills the whole bound
    // leaves no room for Location.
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

// Reads `answer` as a web opener does, the bytes arriving in the pieces
// given: judged after every piece, the first verdict that is not NeedMore
// stands; if none came, the host hangs up after the last piece.
AnswerHead JudgeInPieces(const std::string& answer, const std::vector<std::size_t>& pieceEnds) {
    std::string received;
    std::size_t at = 0;
    for (const std::size_t end : pieceEnds) {
        received += answer.substr(at, end - at);
        at = end;
        const AnswerHead head = JudgeAnswerHead(received, false);
        if (head.kind != AnswerHeadKind::NeedMore) return head;
    }
    return JudgeAnswerHead(received, true);
}

// The same 4,097 bytes (one past the bound) get one verdict however they
// arrive: in one read, in two split anywhere, or a byte at a time.
TEST(HttpAnswerHead, OneVerdictHoweverTheBytesAtTheBoundArrive) {
    // One byte past kMaxAnswerHeadBytes, so every case reaches the bound and each verdict turns on
    // where its lines end relative to it.
    constexpr std::size_t kLength = kMaxAnswerHeadBytes + 1;
    const std::string status = "HTTP/1.1 302 Found\r\n";
    // Builds a 200 status line whose line feed sits at index lineFeedAt, with cr just before it,
    // so the result is lineFeedAt + 1 bytes.
    const auto statusLineOf = [](std::size_t lineFeedAt, const std::string& cr) {
        const std::string start = "HTTP/1.1 200 ";
        return start + std::string(lineFeedAt - start.size() - cr.size(), 'x') + cr + "\n";
    };
    // `prefix`, then a header line whose line feed is byte `lineEndAt`.
    const auto padded = [](const std::string& prefix, std::size_t lineEndAt) {
        return prefix + "X-Pad: " + std::string(lineEndAt - prefix.size() - 8, 'p') + "\r\n";
    };
    // Cuts s to exactly kLength bytes, or pads it with 'z', which adds no line feed and so no new
    // line.
    const auto cut = [kLength](std::string s) {
        s.resize(kLength, 'z');
        return s;
    };
    // The first two cases have kLength bytes only if kMaxBytesBeforeStatusLine equals
    // kMaxAnswerHeadBytes, which the size assertion below checks. A status line with no line feed
    // by the bound is NotHttp without waiting for a hang-up.
    const AnswerHeadCase cases[] = {
        {"a status line of the bound's length, then its line feed",
         statusLineOf(kMaxBytesBeforeStatusLine, ""), false, AnswerHeadKind::Answered, ""},
        {"a status line up to the bound with CR LF", statusLineOf(kMaxBytesBeforeStatusLine, "\r"), false,
         AnswerHeadKind::Answered, ""},
        {"no line feed within the bound", cut("HTTP/1.1 200 "), false, AnswerHeadKind::NotHttp, ""},
        {"a redirect whose Location line ends at the bound",
         padded(status, kMaxAnswerHeadBytes - 17) + "Location: /next\r\n", false, AnswerHeadKind::Redirect, "/next"},
        {"a redirect whose Location line runs past the bound",
         cut(padded(status, kMaxAnswerHeadBytes - 10) + "Location: /next\r\n"), false, AnswerHeadKind::Answered,
         ""},
        {"a redirect whose blank line ends at the bound",
         padded(status + "Location: /next\r\n", kMaxAnswerHeadBytes - 2) + "\r\n", false,
         AnswerHeadKind::Redirect, "/next"},
        {"a redirect with header lines past the bound", cut(padded(status + "Location: /next\r\n", 300)), false,
         AnswerHeadKind::Redirect, "/next"},
    };
    for (const AnswerHeadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case is exactly kLength bytes, so the splits below land on each byte boundary.
        ASSERT_EQ(c.received.size(), kLength);
        const AnswerHead whole = JudgeInPieces(c.received, {kLength});
        EXPECT_EQ(whole.kind, c.kind);
        EXPECT_EQ(whole.location, c.location);
        // split runs from 0 to kLength inclusive. At either end one piece is empty, and the
        // verdict must still match the single read.
        for (std::size_t split = 0; split <= kLength; ++split) {
            const AnswerHead head = JudgeInPieces(c.received, {split, kLength});
            EXPECT_EQ(head.kind, whole.kind) << "split after byte " << split;
            EXPECT_EQ(head.location, whole.location) << "split after byte " << split;
        }
        std::vector<std::size_t> byteByByte;
        // Offsets 1 to kLength send one byte per piece, so every prefix of the input is judged.
        for (std::size_t end = 1; end <= kLength; ++end) byteByByte.push_back(end);
        const AnswerHead trickled = JudgeInPieces(c.received, byteByByte);
        EXPECT_EQ(trickled.kind, whole.kind) << "a byte at a time";
        EXPECT_EQ(trickled.location, whole.location) << "a byte at a time";
    }
}

}  // namespace
}  // namespace kolt::test
