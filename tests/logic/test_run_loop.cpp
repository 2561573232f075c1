#include <gtest/gtest.h>

#include <algorithm>

#include "app/lifecycle.h"
#include "app/run_loop.h"
#include "app/base/settings_file.h"
#include "connect/web_hosts.h"
#include "fakes.h"

namespace kolt::test {
namespace {

struct RunHarness : Harness {
    RunHarness() {
        FormLoad(ctx);
        InitWebHosts(state, clock, {"127.0.0.1:8080"});
        svc.options.targets = TargetRange{0x7F000000u, 8};
    }
};

TEST(RunLoop, FiveSuccessesEndTheRunWithTheNoticeAndStartEnabled) {
    RunHarness h;
    const Seconds pressed = h.clock.now();
    btnStart_Click(h.ctx);

    EXPECT_EQ(h.probe.sent.size(), 5u);
    EXPECT_TRUE(h.state.connectionDown);
    EXPECT_EQ(h.view.trayTrips, 1);
    EXPECT_TRUE(h.view.visible);
    EXPECT_EQ(h.view.activations, 1);
    EXPECT_EQ(h.view.statusColour(), colours::idle);
    EXPECT_EQ(h.view.Lines(), kEndOfRun);
    EXPECT_TRUE(h.view.startEnabled);
    EXPECT_TRUE(h.view.nameHidden);
    EXPECT_EQ(*h.state.startTime, pressed);
    // Waits of 1 to 7 seconds, each drawn afresh.
    Seconds previous = pressed;
    for (Seconds deadline : h.view.waits) {
        EXPECT_GE(deadline - previous, 1);
        EXPECT_LE(deadline - previous, 7);
        previous = deadline;
    }
}

TEST(RunLoop, AnEmptyNameBecomesClydeAndIsStoredEvenWhenClydeWasStored) {
    RunHarness h;
    h.view.name = "";
    std::filesystem::remove(h.svc.settingsPath);
    btnStart_Click(h.ctx);
    EXPECT_EQ(h.view.name, "CLYDE");
    EXPECT_EQ(h.state.humanName, "CLYDE");
    EXPECT_EQ(ReadIniValue(h.svc.settingsPath, "Ruduzo", "HumanName"), "CLYDE");
}

TEST(RunLoop, ANewNameIsStoredAndWovenIntoTheQuips) {
    RunHarness h;
    h.view.name = "Ann";
    btnStart_Click(h.ctx);
    EXPECT_EQ(ReadIniValue(h.svc.settingsPath, "Ruduzo", "HumanName"), "Ann");
    EXPECT_EQ(h.state.quipTable[199].text, "Oh darn, it's Ann");
}

TEST(RunLoop, AFirstCheckThatFailsLeavesTheWindowOutWithStartEnabled) {
    RunHarness h;
    h.web.results = {OpenResult::Failed};
    btnStart_Click(h.ctx);
    EXPECT_EQ(h.view.trayTrips, 0);
    EXPECT_TRUE(h.view.visible);
    EXPECT_TRUE(h.view.startEnabled);
    EXPECT_TRUE(h.view.nameHidden);
    EXPECT_TRUE(h.probe.sent.empty());
    EXPECT_EQ(h.view.Lines().back(), "       2. Push the EXIT button to close the pinger");
    EXPECT_NE(h.view.Lines().front().find("IS OFFLINE."), std::string::npos);
}

TEST(RunLoop, WithoutTheRightToPingEveryStartShowsTheNoticeAndTheWindowStaysOutIdle) {
    RunHarness h;
    h.probe.startOk = false;
    h.probe.accessProblem = "sudo setcap cap_net_raw+ep /opt/kolt/bin/koltpinger";
    for (std::size_t start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        btnStart_Click(h.ctx);
        ASSERT_EQ(h.view.boxes.size(), start);
        EXPECT_EQ(h.view.boxes.back().text, *h.probe.accessProblem);
        // Once the box is closed, the message box still shows the fix, once.
        const auto lines = h.view.Lines();
        EXPECT_EQ(lines.front(), *h.probe.accessProblem);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), *h.probe.accessProblem), 1);
        EXPECT_EQ(h.view.trayTrips, 0);
        EXPECT_TRUE(h.view.visible);
        EXPECT_EQ(h.view.statusColour(), colours::idle);
        EXPECT_TRUE(h.view.startEnabled);
        EXPECT_TRUE(h.web.urls.empty());  // ended before the check, as a failed check ends it
        EXPECT_TRUE(h.probe.sent.empty());
        EXPECT_FALSE(h.state.startTime.has_value());
    }
}

TEST(RunLoop, ARightToPingLostDuringTheRunBringsTheWindowBackIdle) {
    RunHarness h;
    h.view.onWait = [&](Seconds) {
        h.probe.startOk = false;
        h.probe.accessProblem = "no right to ping";
    };
    btnStart_Click(h.ctx);
    EXPECT_EQ(h.view.trayTrips, 1);
    EXPECT_EQ(h.view.waits.size(), 1u);  // no second pass
    EXPECT_TRUE(h.view.visible);
    EXPECT_FALSE(h.view.trayIcon);
    EXPECT_EQ(h.view.statusColour(), colours::idle);
    EXPECT_TRUE(h.view.startEnabled);
    ASSERT_EQ(h.view.boxes.size(), 1u);
    EXPECT_EQ(h.view.boxes[0].text, "no right to ping");
    EXPECT_EQ(h.view.Lines().front(), "no right to ping");
}

TEST(RunLoop, RechecksAfterMoreThanEightySecondsAndAFailedRecheckEndsWithoutAnotherPing) {
    RunHarness h;
    h.probe.statuses.assign(100, ipstatus::kReqTimedOut);  // never a streak
    h.web.results = {OpenResult::Opened, OpenResult::Opened, OpenResult::Failed};
    const Seconds pressed = h.clock.now();
    std::vector<Seconds> checks;
    std::size_t pingsAtFailure = 0;
    h.view.onProcessEvents = [&] {
        if (h.view.text == "Are you connected to the internet?") {
            checks.push_back(h.clock.now());
            pingsAtFailure = h.probe.sent.size();
        }
    };
    btnStart_Click(h.ctx);

    ASSERT_EQ(checks.size(), 3u);
    EXPECT_EQ(checks[0], pressed);
    EXPECT_GT(checks[1] - pressed, 80);
    EXPECT_LE(checks[1] - pressed, 87);
    EXPECT_GT(checks[2] - checks[1], 80);
    EXPECT_EQ(h.probe.sent.size(), pingsAtFailure);  // no ping after the failed check
    EXPECT_TRUE(h.state.connectionDown);
    EXPECT_EQ(h.view.Lines(), kEndOfRun);
    EXPECT_TRUE(h.view.startEnabled);
}

TEST(RunLoop, LoggingCheckedMidRunStartsAtTheNextPass) {
    RunHarness h;
    int cycles = 0;
    h.view.onWait = [&](Seconds) {
        if (++cycles == 2) h.view.loggingChecked = true;
    };
    btnStart_Click(h.ctx);
    EXPECT_TRUE(h.state.loggingOn);
    EXPECT_TRUE(h.view.loggingLocked);
    EXPECT_EQ(h.log.starts, 1);
    ASSERT_FALSE(h.log.lines.empty());
    EXPECT_NE(h.log.lines[0].find("-Kolt Ruduzo-Started"), std::string::npos);
    // Checked during the second wait: the log starts with the third pass.
    EXPECT_EQ(h.log.lines.size(), 1u + 3u + 1u);  // Started, pings 3 to 5, the streak line
}

TEST(RunLoop, UncheckedLoggingWritesNothing) {
    RunHarness h;
    btnStart_Click(h.ctx);
    EXPECT_EQ(h.log.starts, 0);
    EXPECT_TRUE(h.log.lines.empty());
}

TEST(RunLoop, StartDuringARunIsIgnored) {
    RunHarness h;
    int nested = 0;
    h.view.onWait = [&](Seconds) {
        if (nested++ == 0) btnStart_Click(h.ctx);
    };
    btnStart_Click(h.ctx);
    EXPECT_EQ(h.web.urls.size(), 1u);
    EXPECT_EQ(h.view.trayTrips, 1);
}

TEST(RunLoop, ExitDuringAWaitEndsTheProcessAndNothingOfTheRunGoesOn) {
    RunHarness h;
    h.state.loggingOn = true;
    h.view.onWait = [&](Seconds) {
        if (h.probe.sent.size() == 2) Form_Unload(h.ctx);
    };
    btnStart_Click(h.ctx);
    EXPECT_TRUE(h.view.ended);
    EXPECT_EQ(h.probe.sent.size(), 2u);
    EXPECT_EQ(h.log.lines.back().substr(19), "-Kolt Ruduzo-User ended the pinger process");
    EXPECT_FALSE(h.view.startEnabled);  // the run did not get to its end
}

TEST(Lifecycle, ExitShowsByeOnRedThenUnloads) {
    Harness h;
    h.state.loggingOn = true;
    h.view.trayIcon = true;
    std::vector<std::string> seen;
    h.view.onWait = [&](Seconds) { seen.push_back(h.view.text); };
    btnExit_Click(h.ctx);
    EXPECT_EQ(seen, std::vector<std::string>{"Bye"});
    EXPECT_EQ(h.view.statusColour(), colours::ending);
    EXPECT_FALSE(h.view.startEnabled);
    EXPECT_FALSE(h.view.trayIcon);
    EXPECT_TRUE(h.view.ended);
    EXPECT_EQ(h.view.secondaryCloses, 1);
    EXPECT_EQ(h.log.lines.size(), 1u);
}

TEST(Lifecycle, ByeStaysForAboutASecondWhereverInTheSecondExitComes) {
    FakeClock clock;
    for (int ms : {0, 200, 499, 500, 950, 999}) {
        clock.ms = 5'000'000 + ms;
        const std::int64_t shown = ByeDeadline(clock) * 1000 - clock.ms;
        EXPECT_GE(shown, 500) << ms;
        EXPECT_LE(shown, 1500) << ms;
    }
}

TEST(Lifecycle, LoadStoresClydeOrShowsTheStoredName) {
    {
        Harness h;
        FormLoad(h.ctx);
        EXPECT_EQ(ReadFile(h.svc.settingsPath), "[Ruduzo]\nHumanName=CLYDE\n");
        EXPECT_EQ(h.state.humanName, "CLYDE");
        EXPECT_EQ(h.view.statusColour(), colours::idle);
        EXPECT_EQ(h.state.resultTally[0].text, "XXX");
        EXPECT_FALSE(h.state.webHosts[1].hostName.empty());
    }
    {
        Harness h;
        WriteIniValue(h.svc.settingsPath, "Ruduzo", "HumanName", "Ann");
        FormLoad(h.ctx);
        EXPECT_EQ(h.view.name, "Ann");
        EXPECT_EQ(h.state.humanName, "Ann");
    }
}

TEST(Lifecycle, CaptionPlacementAndResize) {
    Harness h;
    h.random.script = {0.2f, 0.7f};
    EXPECT_EQ(CaptionText(h.random), std::string("Orvenna's Ruduzo") + std::string(24, ' ') + kMakerSite);
    EXPECT_EQ(CaptionText(h.random), std::string("Orvenna's Ruduzo") + std::string(24, ' ') + kMakerSecondSite);

    const Placement p = LoadPlacement(19200, 14400, 8295, 3840);
    EXPECT_EQ(p.left, 19200 - 8295 - 200);
    EXPECT_EQ(p.top, 14400 - 3840 - 900);

    AppState s;
    EXPECT_FALSE(ResizeGoesToTray(s));  // before the first Start
    s.started = true;
    EXPECT_TRUE(ResizeGoesToTray(s));
    s.connectionDown = true;
    EXPECT_FALSE(ResizeGoesToTray(s));
}

}  // namespace
}  // namespace kolt::test
