// One ping cycle: the line on top, the log, the tally and the socket layer.
#include <gtest/gtest.h>

#include "fakes.h"
#include "ping/ping_cycle.h"
#include "ping/tally.h"

namespace kolt::test {
namespace {

TEST(PingCycle, WritesTheLineOnTopLogsItCountsItAndStopsTheNetwork) {
    Harness h;
    InitTally(h.state);
    h.clock.Set(2001, 12, 5, 14, 3, 7);
    h.state.loggingOn = true;
    h.view.text = "older line";
    h.svc.options.targets = TargetRange{0xC6336400u, 24};  // 198.51.100.0/24: fake probe only
    ASSERT_TRUE(PingCycle(h.ctx));

    const std::string target = h.state.currentTarget;
    ASSERT_EQ(target.rfind("198.51.100.", 0), 0u);
    EXPECT_EQ(h.view.text, "12/05/2001 14:03:07 - " + target + " - Ping - Hello!\r\nolder line");
    ASSERT_EQ(h.log.lines.size(), 1u);
    EXPECT_EQ(h.log.lines[0], "12/05/2001 14:03:07-Kolt Ruduzo- " + target + " - Ping - Hello!");
    EXPECT_EQ(h.state.tallyTotal, 1);
    EXPECT_EQ(h.state.streakPos, 1);
    EXPECT_EQ(h.probe.starts, 1);
    EXPECT_EQ(h.probe.stops, 1);
    ASSERT_EQ(h.probe.sent.size(), 1u);
    EXPECT_EQ(h.probe.sent[0].timeoutMs, 500);
    EXPECT_EQ(h.view.processEventsCalls, 4);  // before the probe, after the start, around the stop
}

TEST(PingCycle, ASocketLayerThatWillNotStartOnlyShowsItsBox) {
    Harness h;
    h.probe.startOk = false;
    h.view.text = "kept";
    EXPECT_FALSE(PingCycle(h.ctx));
    ASSERT_EQ(h.view.boxes.size(), 1u);
    EXPECT_EQ(h.view.boxes[0].text, "You may not be connected to the internet right now");
    EXPECT_EQ(h.view.boxes[0].caption, "Kolt Ruduzo");
    EXPECT_EQ(h.view.text, "kept");
    EXPECT_EQ(h.state.tallyTotal, 0);
    EXPECT_EQ(h.state.streakPos, 0);
    EXPECT_EQ(h.probe.stops, 0);
    EXPECT_FALSE(h.state.currentTarget.empty());
}

TEST(PingCycle, NoRightToSendIcmpIsToldOnceWithItsFix) {
    Harness h;
    h.probe.startOk = false;
    h.probe.accessProblem = "No right to send ICMP: allow it with net.ipv4.ping_group_range";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(PingCycle(h.ctx));
    ASSERT_EQ(h.view.boxes.size(), 1u);
    EXPECT_EQ(h.view.boxes[0].text, *h.probe.accessProblem);
}

TEST(PingCycle, AFailedCleanUpIsReportedAndTheCycleStillCounts) {
    Harness h;
    h.probe.stopOk = false;
    EXPECT_TRUE(PingCycle(h.ctx));
    ASSERT_EQ(h.view.boxes.size(), 1u);
    EXPECT_EQ(h.view.boxes[0].text, "Error during clean up");
    EXPECT_EQ(h.view.boxes[0].caption, "Error during clean up");
    EXPECT_EQ(h.view.boxes[0].flags, mb::kIconInformation);
}

TEST(PingCycle, ExitDuringAYieldStopsTheCycleThere) {
    Harness h;
    h.view.onProcessEvents = [&] { h.state.unloading = true; };
    EXPECT_THROW(PingCycle(h.ctx), RunAborted);
    EXPECT_EQ(h.probe.starts, 0);
    EXPECT_EQ(h.state.tallyTotal, 0);
}

}  // namespace
}  // namespace kolt::test
