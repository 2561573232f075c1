#include <gtest/gtest.h>

#include "fakes.h"
#include "ping/display_message.h"
#include "ping/ping_cycle.h"
#include "ping/success_streak.h"
#include "ping/tally.h"

namespace kolt::test {
namespace {

const std::string kSuccess = "Ping - Hello!";

struct StreakCase {
    const char* name;
    std::vector<std::optional<std::string>> remarks;
    bool down;
};

class StreakSequences : public ::testing::TestWithParam<StreakCase> {};

TEST_P(StreakSequences, SetConnectionDownOnlyAfterFiveSuccessesInARow) {
    Harness h;
    for (const auto& remark : GetParam().remarks) CheckSuccessStreak(h.ctx, remark);
    EXPECT_EQ(h.state.connectionDown, GetParam().down);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StreakSequences,
    ::testing::Values(
        StreakCase{"FourThenTimeOut", {kSuccess, kSuccess, kSuccess, kSuccess, "That ping went on vacation"}, false},
        StreakCase{"Five", {kSuccess, kSuccess, kSuccess, kSuccess, kSuccess}, true},
        StreakCase{"CaseDoesNotMatter", {"PING - hello!", kSuccess, kSuccess, "ping - HELLO!", kSuccess}, true},
        // A short remark advances the position but keeps the older mark there.
        StreakCase{"ShortRemarkKeepsOlderHello",
                   {kSuccess, kSuccess, kSuccess, kSuccess, kSuccess, " ", kSuccess, kSuccess, kSuccess, kSuccess},
                   true},
        StreakCase{"AbsentRemarkKeepsOlderHello",
                   {kSuccess, kSuccess, kSuccess, kSuccess, kSuccess, std::nullopt, kSuccess, kSuccess, kSuccess, kSuccess},
                   true},
        StreakCase{"SevenCharactersBreakIt",
                   {kSuccess, kSuccess, kSuccess, kSuccess, kSuccess, "1234567", kSuccess, kSuccess, kSuccess, kSuccess},
                   false},
        StreakCase{"FiveAfterABreak",
                   {kSuccess, "Bad packet format", kSuccess, kSuccess, kSuccess, kSuccess, kSuccess}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SuccessStreak, PositionWrapsAndTheLogEntryRepeatsWhileTheRingIsFull) {
    Harness h;
    h.state.loggingOn = true;
    for (int i = 0; i < 7; ++i) CheckSuccessStreak(h.ctx, kSuccess);
    EXPECT_EQ(h.state.streakPos, 2);
    ASSERT_EQ(h.log.lines.size(), 3u);  // after the 5th, 6th and 7th
    EXPECT_NE(h.log.lines[0].find("-Kolt Ruduzo-5 successful pings in a row usually means the connection has been "
                                  "terminated."),
              std::string::npos);
}

TEST(SuccessStreak, ASecondRunEndsAfterItsFirstSuccessBecauseTheRingCarriesOver) {
    Harness h;
    for (int i = 0; i < 5; ++i) CheckSuccessStreak(h.ctx, kSuccess);
    ASSERT_TRUE(h.state.connectionDown);
    // Start: the position is reset, the ring is not.
    h.state.streakPos = 0;
    h.state.connectionDown = false;
    CheckSuccessStreak(h.ctx, kSuccess);
    EXPECT_TRUE(h.state.connectionDown);

    // A first remark of another kind breaks it instead.
    h.state.streakPos = 0;
    CheckSuccessStreak(h.ctx, "No one answered at all");
    EXPECT_FALSE(h.state.connectionDown);
}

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

TEST(PingCycle, NoRightToSendIcmpIsToldEveryTimeWithItsFixAndEndsTheRun) {
    Harness h;
    h.probe.startOk = false;
    h.probe.accessProblem = "No right to send ICMP: allow it with net.ipv4.ping_group_range";
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(PingCycle(h.ctx));
        ASSERT_EQ(h.view.boxes.size(), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(h.view.boxes.back().text, *h.probe.accessProblem);
        EXPECT_EQ(h.view.boxes.back().flags, mb::kIconExclamation);
    }
    EXPECT_TRUE(h.state.pingRefused);
    EXPECT_TRUE(h.probe.sent.empty());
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

TEST(DisplayMessage, TidiesTheCallersArgumentsShowsOnRedAndLogs) {
    struct Case {
        std::string kind, title;
        std::optional<std::string> message;
        std::string wantKind, wantTitle, wantMessage;
    };
    const std::vector<Case> cases{
        {"E", " ", "SITE IS OFFLINE", "E", " ", "SITE IS OFFLINE"},
        {"e", "", std::nullopt, "E", "<< TITLE >>", "<<Display Message Warning>> Message is Null"},
        {"Q", "t", "", "Q", "t", "<<Display Message Warning>> Message is Null"},
        {"3", "t", "x", "3", "t", "x"},
        {"X", "t", "x", "E", "t", "x"},
    };
    for (Case c : cases) {
        Harness h;
        h.state.loggingOn = true;
        h.clock.Set(2001, 12, 5, 14, 3, 9);
        DisplayMessage(h.ctx, c.kind, c.title, c.message, 1);
        EXPECT_EQ(c.kind, c.wantKind);
        EXPECT_EQ(c.title, c.wantTitle);
        EXPECT_EQ(c.message, c.wantMessage);
        EXPECT_EQ(h.view.text, c.wantMessage);
        EXPECT_EQ(h.view.messageBackground, colours::alarm);
        ASSERT_EQ(h.log.lines.size(), 1u);
        EXPECT_EQ(h.log.lines[0], "12/05/2001 14:03:09-Kolt Ruduzo-" + c.wantMessage);
    }
}

TEST(DisplayMessage, FailureBoxFlagsByStyle) {
    const std::vector<std::pair<int, int>> cases{{2, 292}, {3, 48}, {4, 4355}, {6, 36}, {9, 273},
                                                 {1, 64},  {5, 64}, {7, 64},   {8, 64}, {0, 64}};
    for (auto [style, flags] : cases) EXPECT_EQ(DisplayMessageBoxFlags(style), flags) << style;
}

}  // namespace
}  // namespace kolt::test
