// The Windows probe through the system's ICMP library, run under wine by
// tests/scripts/windows/run_logic_tests.sh. Loopback needs nothing; the
// answers of a real network need the namespaces that script builds around
// the run, and it says so in KOLT_TEST_NETWORK.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/base/dotted_quad.h"
#include "app/base/win32/win32_event_loop.h"
#include "fakes.h"
#include "ping/ping_address.h"
#include "ping/system_probe.h"

namespace kolt::test {
namespace {

bool InScriptNetwork() {
    const char* network = std::getenv("KOLT_TEST_NETWORK");
    return network != nullptr && std::string(network) == "namespaces";
}

struct ProbeCase {
    const char* address;
    std::int32_t status;
};

std::int32_t PingOnce(const std::string& address) {
    const auto probe = MakeSystemProbe();
    FakeRandom random;
    EXPECT_TRUE(probe->StartNetwork());
    const std::int32_t status = PingAddress(*probe, random, address);
    EXPECT_TRUE(probe->StopNetwork());
    return status;
}

// The run's form: the echo is sent, the window's loop goes on, and the
// answer comes from the loop. Also counts the loop's turns meanwhile.
std::int32_t EchoThroughLoop(const std::string& address, int* turns = nullptr) {
    win32::Win32EventLoop loop;
    const auto probe = MakeSystemProbe(&loop);
    FakeRandom random;
    EXPECT_TRUE(probe->StartNetwork());
    std::int32_t status = ipstatus::kPending;
    PendingPtr tick;
    std::function<void()> beat = [&] {
        if (turns != nullptr) ++*turns;
        tick = loop.After(10, beat);
    };
    beat();
    PendingPtr echo = probe->StartEcho(*ParseDottedQuad(address), MakeEchoPayload(random), 500, [&](std::int32_t s) {
        status = s;
        loop.Quit();
    });
    loop.Run();
    tick.reset();
    EXPECT_TRUE(probe->StopNetwork());
    return status;
}

TEST(WindowsProbe, LoopbackAnswers) {
    EXPECT_EQ(PingOnce("127.0.0.1"), ipstatus::kSuccess);
    EXPECT_EQ(EchoThroughLoop("127.0.0.1"), ipstatus::kSuccess);
}

// An echo given up before its answer leaves nothing behind that calls back.
TEST(WindowsProbe, AnEchoGivenUpNeverAnswers) {
    win32::Win32EventLoop loop;
    const auto probe = MakeSystemProbe(&loop);
    FakeRandom random;
    ASSERT_TRUE(probe->StartNetwork());
    bool answered = false;
    PendingPtr echo = probe->StartEcho(*ParseDottedQuad("127.0.0.1"), MakeEchoPayload(random), 500,
                                       [&](std::int32_t) { answered = true; });
    echo.reset();
    PendingPtr end = loop.After(700, [&] { loop.Quit(); });
    loop.Run();
    EXPECT_FALSE(answered);
    EXPECT_TRUE(probe->StopNetwork());
}

TEST(WindowsProbe, TextsThatAreNoAddressGiveMinusOne) {
    for (const char* text : {"", "localhost", "1.2.3.256", "1.2.3", "1.2.3.4.5", "01.2.3.4", " 1.2.3.4", "a.b.c.d"}) {
        EXPECT_EQ(PingOnce(text), ipstatus::kBadAddress) << '"' << text << '"';
    }
}

// The namespace this runs in: 198.51.100.2/24 on a link to a router at
// .1; 198.51.100.3 is on the link but no one holds it. The router answers
// for 203.0.113.x by rule (see the script).
const ProbeCase kNetworkCases[] = {
    {"198.51.100.1", ipstatus::kSuccess},
    {"203.0.113.1", ipstatus::kSuccess},
    {"198.51.100.3", ipstatus::kReqTimedOut},  // a silent neighbour
    {"203.0.113.30", ipstatus::kReqTimedOut},  // dropped on the way
    {"203.0.113.10", ipstatus::kDestNetUnreachable},
    {"203.0.113.11", ipstatus::kDestHostUnreachable},
    {"203.0.113.12", ipstatus::kDestProtUnreachable},
    {"203.0.113.13", ipstatus::kDestPortUnreachable},
    {"203.0.113.20", ipstatus::kTtlExpiredTransit},
    {"203.0.113.130", ipstatus::kDestHostUnreachable},  // local unreachable route
    // No local route at all: the library reports a general failure, as
    // Windows' own ping does ("transmit failed. General failure.").
    {"203.0.113.200", ipstatus::kGeneralFailure},
};

TEST(WindowsProbe, EveryAnswerOfTheNetworkHasItsStatus) {
    if (!InScriptNetwork()) GTEST_SKIP() << "needs the namespaces of tests/scripts/windows/run_logic_tests.sh (root)";
    for (const ProbeCase& c : kNetworkCases) {
        EXPECT_EQ(PingOnce(c.address), c.status) << c.address;
        EXPECT_EQ(EchoThroughLoop(c.address), c.status) << c.address << " through the loop";
    }
}

// A silent address keeps the echo out for its whole time-out, and the
// window's loop keeps turning all the while.
TEST(WindowsProbe, TheLoopTurnsWhileAnEchoWaits) {
    if (!InScriptNetwork()) GTEST_SKIP() << "needs the namespaces of tests/scripts/windows/run_logic_tests.sh (root)";
    int turns = 0;
    EXPECT_EQ(EchoThroughLoop("198.51.100.3", &turns), ipstatus::kReqTimedOut);
    EXPECT_GT(turns, 10) << "the loop was held while the echo waited";
}

}  // namespace
}  // namespace kolt::test
