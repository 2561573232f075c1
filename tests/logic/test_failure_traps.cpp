// The failure traps: an unexpected failure shows its prefix, the number,
// " - " and the description in a box with OK and the application title, and
// the operation ends with its failure value, leaving the rest as it was.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "app/lifecycle.h"
#include "app/run_loop.h"
#include "connect/connection_check.h"
#include "connect/web_hosts.h"
#include "fakes.h"
#include "ping/ping_cycle.h"
#include "ping/success_streak.h"

namespace kolt::test {
namespace {

void ExpectOneTrapBox(const Harness& h, const std::string& text) {
    ASSERT_EQ(h.view.boxes.size(), 1u);
    EXPECT_EQ(h.view.boxes[0].text, text);
    EXPECT_EQ(h.view.boxes[0].caption, "Kolt Ruduzo");
    EXPECT_EQ(h.view.boxes[0].flags, mb::kOk);
}

TEST(FailureTraps, StartFailedInTheRunEnablesStartAndLeavesTheWindowInTheTray) {
    Harness h;
    h.LoadForRun();
    // The first wait cannot be had: the system has no timer left.
    h.view.onTrayTrip = [&] { h.loop.refuseTimers = true; };
    btnStart_Click(h.ctx);
    h.loop.RunUntil([&] { return !h.state.run; });
    ExpectOneTrapBox(h, "Start failed: 5 - Out of luck");
    EXPECT_TRUE(h.view.startEnabled);
    EXPECT_EQ(h.view.trayTrips, 1);
    EXPECT_FALSE(h.view.visible);
    EXPECT_TRUE(h.probe.sent.empty());
}

// A failure that gets past the run's trap (here its own box cannot be
// shown) still reaches the trap's box, and the run ends as a trapped failure.
TEST(FailureTraps, AFailureThatReachesTheTopOfTheRunStillReachesTheTrapsBox) {
    Harness h;
    h.LoadForRun();
    std::vector<RunNews> heard;
    h.state.followRun = [&heard](const RunNews& news) { heard.push_back(news); };
    h.view.onTrayTrip = [&] { h.loop.refuseTimers = true; };
    bool boxFailed = false;
    h.view.onMessageBox = [&] {
        if (std::exchange(boxFailed, true)) return;
        throw std::runtime_error("No box");
    };
    btnStart_Click(h.ctx);
    h.loop.RunUntil([&] { return !h.state.run; });
    ASSERT_EQ(h.view.boxes.size(), 2u);
    EXPECT_EQ(h.view.boxes[0].text, "Start failed: 5 - Out of luck");
    EXPECT_EQ(h.view.boxes[1].text, "Start failed: 5 - No box");
    EXPECT_TRUE(h.view.startEnabled);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().stage, RunNews::Stage::Ended);
    EXPECT_EQ(heard.back().end, RunEnd::Failed);
}

TEST(FailureTraps, StartFailedInACycleEndsTheCycleUncounted) {
    Harness h;
    h.probe.onStartEcho = [] { throw std::runtime_error("Overflow"); };
    EXPECT_FALSE(Finish(h.loop, PingCycle(h.ctx)));
    ExpectOneTrapBox(h, "Start failed: 5 - Overflow");
    EXPECT_TRUE(h.probe.sent.empty());
    EXPECT_EQ(h.state.tallyTotal, 0);
}

TEST(FailureTraps, CheckStatusEndsTheStreakCheckAndLeavesConnectionDownAsItWas) {
    Harness h;
    h.state.loggingOn = true;
    h.log.onEvent = [](const std::string& text) {
        if (text.find("5 successful pings") != std::string::npos) throw std::runtime_error("Disk full");
    };
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(CheckSuccessStreak(h.ctx, std::string("Ping - Hello!")));
    EXPECT_FALSE(CheckSuccessStreak(h.ctx, std::string("Ping - Hello!")));
    ExpectOneTrapBox(h, "Check Status: 5 - Disk full");
    EXPECT_FALSE(h.state.connectionDown);
}

TEST(FailureTraps, GetMessageFailedAnswersNoWithoutANoticeAndKeepsTheColours) {
    Harness h;
    InitWebHosts(h.state, h.clock, {"127.0.0.1:8080"});
    h.web.onStartOpen = [] { throw std::bad_alloc(); };
    EXPECT_FALSE(Finish(h.loop, CheckConnection(h.ctx)));
    ExpectOneTrapBox(h, "Get message failed: 7 - std::bad_alloc");
    EXPECT_FALSE(h.state.connectionDown);
    EXPECT_EQ(h.view.text, "Are you connected to the internet?");
    EXPECT_EQ(h.view.statusColour(), colours::checking);
    EXPECT_TRUE(h.web.urls.empty());
}

}  // namespace
}  // namespace kolt::test
