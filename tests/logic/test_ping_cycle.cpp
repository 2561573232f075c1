// One ping cycle: the line on top, the log, the tally and the socket layer.
#include <gtest/gtest.h>

#include "app/base/dotted_quad.h"
#include "fakes.h"
#include "ping/ping_cycle.h"
#include "ping/tally.h"

namespace kolt::test {
namespace {

// Sets the clock, logging, older view text and the target range first, so one cycle can be checked
// in the view, the log, the tally, the probe and the last-ping record.
TEST(PingCycle, WritesTheLineOnTopLogsItCountsItAndStopsTheNetwork) {
    Harness h;
    InitTally(h.state);
    h.clock.Set(2001, 12, 5, 14, 3, 7);
    h.state.loggingOn = true;
    h.view.text = "older line";
    h.svc.options.targets = TargetRange{0xC6336400u, 24};  // 198.51.100.0/24: fake probe only
    ASSERT_TRUE(Finish(h.loop, PingCycle(h.ctx)));

    ASSERT_TRUE(h.state.lastPing);
    const std::string target = h.state.lastPing->address;
    // The range fixes only the network, not the host, so just the prefix is checked, and the
    // chosen address is reused in every expectation below.
    ASSERT_EQ(target.rfind("198.51.100.", 0), 0u);
    // The newest line goes on top, followed by CRLF and the older text; the log line below has
    // other separators around the same time, address and remark.
    EXPECT_EQ(h.view.text, "12/05/2001 14:03:07 - " + target + " - Ping - Hello!\r\nolder line");
    ASSERT_EQ(h.log.lines.size(), 1u);
    EXPECT_EQ(h.log.lines[0], "12/05/2001 14:03:07-Kolt Ruduzo- " + target + " - Ping - Hello!");
    EXPECT_EQ(h.state.tallyTotal, 1);
    EXPECT_EQ(h.state.streakPos, 1);
    // The socket layer is started once and stopped once around a single send with a 500 ms
    // time-out.
    EXPECT_EQ(h.probe.starts, 1);
    EXPECT_EQ(h.probe.stops, 1);
    ASSERT_EQ(h.probe.sent.size(), 1u);
    EXPECT_EQ(h.probe.sent[0].timeoutMs, 500);
    EXPECT_EQ(FormatDottedQuad(h.probe.sent[0].address), target);
    // One record: the same time, address and result everywhere.
    EXPECT_EQ(h.state.lastPing->at, h.clock.now());
    EXPECT_EQ(h.state.lastPing->status, ipstatus::kSuccess);
    EXPECT_TRUE(h.state.lastPing->answered);
    EXPECT_EQ(h.state.lastPing->remark, "Ping - Hello!");
}

// When start-up fails, the cycle returns false after one generic box and never stops the layer or
// touches the view, tally or last-ping record.
TEST(PingCycle, ASocketLayerThatWillNotStartOnlyShowsItsBox) {
    Harness h;
    h.probe.startOk = false;
    h.view.text = "kept";
    EXPECT_FALSE(Finish(h.loop, PingCycle(h.ctx)));
    ASSERT_EQ(h.view.boxes.size(), 1u);
    EXPECT_EQ(h.view.boxes[0].text, "You may not be connected to the internet right now");
    EXPECT_EQ(h.view.boxes[0].caption, "Kolt Ruduzo");
    EXPECT_EQ(h.view.text, "kept");
    EXPECT_EQ(h.state.tallyTotal, 0);
    EXPECT_EQ(h.state.streakPos, 0);
    EXPECT_EQ(h.probe.stops, 0);
    EXPECT_FALSE(h.state.lastPing);
}

// A set access problem replaces the generic box text, shows an exclamation icon on each of three
// cycles, sets pingRefused and sends nothing.
TEST(PingCycle, NoRightToSendIcmpIsToldEveryTimeWithItsFixAndEndsTheRun) {
    Harness h;
    h.probe.startOk = false;
    h.probe.accessProblem = "No right to send ICMP: allow it with net.ipv4.ping_group_range";
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Finish(h.loop, PingCycle(h.ctx)));
        ASSERT_EQ(h.view.boxes.size(), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(h.view.boxes.back().text, *h.probe.accessProblem);
        EXPECT_EQ(h.view.boxes.back().flags, mb::kIconExclamation);
    }
    EXPECT_TRUE(h.state.pingRefused);
    EXPECT_TRUE(h.probe.sent.empty());
}

// A failed stop still lets the cycle return true; it only adds an information box whose caption
// repeats its text.
TEST(PingCycle, AFailedCleanUpIsReportedAndTheCycleStillCounts) {
    Harness h;
    h.probe.stopOk = false;
    EXPECT_TRUE(Finish(h.loop, PingCycle(h.ctx)));
    ASSERT_EQ(h.view.boxes.size(), 1u);
    EXPECT_EQ(h.view.boxes[0].text, "Error during clean up");
    EXPECT_EQ(h.view.boxes[0].caption, "Error during clean up");
    EXPECT_EQ(h.view.boxes[0].flags, mb::kIconInformation);
}

TEST(PingCycle, TheEchoIsAwaitedAndAnEndedCycleCountsNothing) {
    Harness h;
    InitTally(h.state);
    h.probe.echoMs = 500;  // a silent address: the whole time-out
    h.probe.statuses = {ipstatus::kReqTimedOut};
    // The coroutine runs straight to its echo wait, so one echo is already under way when StartJob
    // returns.
    JobPtr cycle = StartJob([](Context& ctx) -> Task<void> { co_await PingCycle(ctx); }(h.ctx));
    EXPECT_EQ(h.probe.echoesUnderWay, 1);  // sent, and the call has returned
    h.loop.RunFor(0);
    EXPECT_FALSE(cycle->Finished());
    // Resetting the job ends the cycle mid-wait and withdraws the echo; running the loop
    // afterwards must yield no late line, record or count.
    cycle.reset();  // Exit while the echo waits
    EXPECT_EQ(h.probe.echoesUnderWay, 0);
    h.loop.RunFor(10);
    EXPECT_EQ(h.state.tallyTotal, 0);
    EXPECT_FALSE(h.state.lastPing);
    EXPECT_EQ(h.view.text, "");
}

}  // namespace
}  // namespace kolt::test
