// The WinINet opener against real web servers on loopback, under wine.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <string>

#include "connect/windows/wininet_opener.h"
#include "loopback_http_server.h"

namespace kolt::test {
namespace {

// Any HTTP answer is an answer: the connection is there.
TEST(WinInetOpener, EveryHttpAnswerOpensWhateverItsStatus) {
    for (const char* status : {"200 OK", "404 Not Found", "500 Internal Server Error"}) {
        LoopbackHttpServer server(status);
        WinInetOpener opener(5000);
        EXPECT_EQ(opener.Open(server.url()), OpenResult::Opened) << status;
        EXPECT_EQ(server.accepted(), 1) << status;
    }
}

TEST(WinInetOpener, ClosedPortFails) {
    WinInetOpener opener(5000);
    EXPECT_EQ(opener.Open("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort())), OpenResult::Failed);
}

// A server that takes the connection and never answers must not hold the
// window for longer than the opener's time-out and its cancel grace.
TEST(WinInetOpener, ServerThatNeverAnswersFailsWithinItsTimeOut) {
    LoopbackHttpServer silent("");
    constexpr int kTimeoutMs = 1500;
    int waits = 0;
    WinInetOpener opener(kTimeoutMs, [&waits] {
        ++waits;
        return true;
    });
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(opener.Open(silent.url()), OpenResult::Failed);
    const ULONGLONG took = GetTickCount64() - start;
    EXPECT_GE(took, static_cast<ULONGLONG>(kTimeoutMs) - 100);
    EXPECT_LT(took, static_cast<ULONGLONG>(kTimeoutMs) + 2000 + 3000) << "the wait is not bounded";
    EXPECT_GT(waits, 10) << "the window got no turns while the request was out";
    EXPECT_EQ(silent.accepted(), 1);
}

// The window answers false when the program is quitting: the request is
// given up at once rather than at the time-out.
TEST(WinInetOpener, QuittingGivesTheRequestUp) {
    LoopbackHttpServer silent("");
    WinInetOpener opener(WinInetOpener::kMaxTimeoutMs, [] { return false; });
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(opener.Open(silent.url()), OpenResult::Failed);
    EXPECT_LT(GetTickCount64() - start, 10'000u);
}

}  // namespace
}  // namespace kolt::test
