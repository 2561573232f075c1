#include <gtest/gtest.h>

#include <string>

#include "connect/http_status_line.h"

namespace kolt::test {
namespace {

TEST(HttpStatusLine, AnyStatusLineIsAnAnswerAndNothingElseIs) {
    struct Case {
        std::string received;
        AnswerStart expected;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\n", AnswerStart::Answered},
        {"HTTP/1.0 404 Not Found\r\nContent-Length: 3\r\n", AnswerStart::Answered},
        {"HTTP/1.1 302\r\n", AnswerStart::Answered},
        {"HTTP/1.1 500 Oops\n", AnswerStart::Answered},
        {"HTTP/1.1 200 OK", AnswerStart::NeedMore},  // the line is not over yet
        {"HTTP/1.", AnswerStart::NeedMore},
        {"", AnswerStart::NeedMore},
        {"HTTP/1.1 20\r\n", AnswerStart::NotHttp},
        {"HTTP/1.1 2000\r\n", AnswerStart::NotHttp},
        {"HTTP/x.1 200 OK\r\n", AnswerStart::NotHttp},
        {"SSH-2.0-OpenSSH\r\n", AnswerStart::NotHttp},
        {"ggggg", AnswerStart::NotHttp},  // known at the first byte that does not fit
        {"<html>", AnswerStart::NotHttp},
    };
    for (const Case& c : cases) EXPECT_EQ(JudgeAnswerStart(c.received), c.expected) << c.received;
}

// A status line that never ends is no answer either: the reader stops at
// the bound instead of taking in bytes for ever. The bound is on the line
// without its line feed, so the bytes up to the bound wait for one more:
// it may be the line feed.
TEST(HttpStatusLine, NoLineEndWithinTheBoundIsNoAnswer) {
    const std::string start = "HTTP/1.1 200 ";
    const std::string justWithin = start + std::string(kMaxBytesBeforeStatusLine - start.size() - 1, 'x');
    EXPECT_EQ(JudgeAnswerStart(justWithin), AnswerStart::NeedMore);
    EXPECT_EQ(JudgeAnswerStart(justWithin + "x"), AnswerStart::NeedMore);
    EXPECT_EQ(JudgeAnswerStart(justWithin + "x\n"), AnswerStart::Answered);
    EXPECT_EQ(JudgeAnswerStart(justWithin + "xx"), AnswerStart::NotHttp);
    EXPECT_EQ(JudgeAnswerStart(justWithin + "x\r\n"), AnswerStart::NotHttp);
    EXPECT_EQ(JudgeAnswerStart(justWithin + "\r"), AnswerStart::NeedMore);
    EXPECT_EQ(JudgeAnswerStart(justWithin + "\r\n"), AnswerStart::Answered);
}

}  // namespace
}  // namespace kolt::test
