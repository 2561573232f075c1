// The run, driven through its events on the fake clock: every wait, echo
// and check is a timer of the fake loop, so a test sees what happens while
// one is under way, and a run that never ends fails at once (the loop's
// bounds) instead of hanging the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/commands_offered.h"
#include "app/lifecycle.h"
#include "app/resume.h"
#include "app/run_loop.h"
#include "app/base/settings_file.h"
#include "connect/web_hosts.h"
#include "fakes.h"

namespace kolt::test {
namespace {

struct RunHarness : Harness {
    RunHarness() {
        LoadForRun();
    }
    // The waits asked of the loop so far: echoes and checks answer at once
    // here, so every timer of a second or more is a wait.
    std::vector<std::int64_t> WaitsMs() const {
        std::vector<std::int64_t> waits;
        for (const std::int64_t ms : loop.requestedMs)
            if (ms >= 1000) waits.push_back(ms);
        return waits;
    }
};

TEST(RunLoop, FiveSuccessesEndTheRunWithTheNoticeAndStartEnabled) {
    RunHarness h;
    const Seconds pressed = h.clock.now();
    btnStart_Click(h.ctx);
    EXPECT_FALSE(h.view.startEnabled);
    EXPECT_TRUE(h.state.run);  // Start returned while the check is under way
    h.FinishRun();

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
    EXPECT_EQ(h.WaitsMs().size(), 5u);
    EXPECT_EQ(h.loop.Armed(), 0u);  // nothing of the run is left waiting
    EXPECT_FALSE(h.probe.kept);     // nor its socket
}

// The status window's "Started" is when the first check let the run go to
// the tray, not when Start was pressed.
TEST(RunLoop, TheStartTimeIsWhenTheFirstCheckPassed) {
    RunHarness h;
    h.web.openMs = 3000;
    const Seconds pressed = h.clock.now();
    btnStart_Click(h.ctx);
    h.loop.RunUntil([&] { return h.view.trayTrips == 1; });
    EXPECT_EQ(*h.state.startTime, pressed + 3);
}

TEST(RunLoop, AnEmptyNameBecomesClydeAndIsStoredEvenWhenClydeWasStored) {
    RunHarness h;
    h.view.name = "";
    std::filesystem::remove(h.svc.settingsPath);
    h.StartAndFinish();
    EXPECT_EQ(h.view.name, "CLYDE");
    EXPECT_EQ(h.state.humanName, "CLYDE");
    EXPECT_EQ(ReadIniValue(h.svc.settingsPath, "Ruduzo", "HumanName"), "CLYDE");
}

TEST(RunLoop, ANewNameIsStoredAndWovenIntoTheQuips) {
    RunHarness h;
    h.view.name = "Ann";
    h.StartAndFinish();
    EXPECT_EQ(ReadIniValue(h.svc.settingsPath, "Ruduzo", "HumanName"), "Ann");
    EXPECT_EQ(h.state.quipTable[199].text, "Oh darn, it's Ann");
}

TEST(RunLoop, AFirstCheckThatFailsLeavesTheWindowOutWithStartEnabled) {
    RunHarness h;
    h.web.results = {OpenResult::Failed};
    h.StartAndFinish();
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
    h.probe.accessProblem = "sudo setcap cap_net_raw+p /opt/kolt/bin/koltpinger";
    for (std::size_t start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        h.StartAndFinish();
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
    h.view.onTrayTrip = [&] {
        h.probe.startOk = false;
        h.probe.accessProblem = "no right to ping";
    };
    h.StartAndFinish();
    EXPECT_EQ(h.view.trayTrips, 1);
    EXPECT_EQ(h.WaitsMs().size(), 1u);  // no second pass
    EXPECT_TRUE(h.view.visible);
    EXPECT_FALSE(h.view.trayIcon);
    EXPECT_EQ(h.view.statusColour(), colours::idle);
    EXPECT_TRUE(h.view.startEnabled);
    ASSERT_EQ(h.view.boxes.size(), 1u);
    EXPECT_EQ(h.view.boxes[0].text, "no right to ping");
    EXPECT_EQ(h.view.Lines().front(), "no right to ping");
}

// A long run that no streak ends, its re-checks passing until the sixth:
// what happened when, to hold against the rules.
struct LongRun {
    std::vector<Seconds> checks;
    std::vector<Seconds> pings;
    std::vector<std::int64_t> waitsMs;
};

LongRun RunUntilTheSixthCheckFails() {
    RunHarness h;
    h.random.engine.seed(20261213);
    h.web.results.assign(5, OpenResult::Opened);
    h.web.results.push_back(OpenResult::Failed);
    LongRun run;
    h.web.onStartOpen = [&] { run.checks.push_back(h.clock.now()); };
    h.probe.answer = [&](std::uint32_t) {
        run.pings.push_back(h.clock.now());
        return ipstatus::kReqTimedOut;
    };
    h.StartAndFinish();
    run.waitsMs = h.WaitsMs();
    EXPECT_TRUE(h.state.connectionDown);
    EXPECT_EQ(h.view.Lines(), kEndOfRun);
    return run;
}

TEST(RunLoop, RechecksAtTheFirstPassMoreThanEightySecondsOnAndNeverAtEighty) {
    const LongRun run = RunUntilTheSixthCheckFails();
    ASSERT_EQ(run.checks.size(), 6u);
    // A pass begins at Start and after every ping; it checks first when more
    // than 80 seconds have passed since the last check.
    std::vector<Seconds> passes{run.checks[0]};
    passes.insert(passes.end(), run.pings.begin(), run.pings.end());
    Seconds lastCheck = run.checks[0];
    std::size_t nextCheck = 1;
    int passesAtEighty = 0;
    for (const Seconds pass : passes) {
        const bool due = pass - lastCheck > 80;
        passesAtEighty += pass - lastCheck == 80 ? 1 : 0;
        const bool checked = nextCheck < run.checks.size() && run.checks[nextCheck] == pass;
        EXPECT_EQ(checked, due) << "pass at +" << pass - run.checks[0] << " s, " << pass - lastCheck
                                << " s after the last check";
        if (checked) {
            lastCheck = pass;
            ++nextCheck;
        }
    }
    EXPECT_EQ(nextCheck, run.checks.size());
    EXPECT_GT(passesAtEighty, 0) << "the run never met the boundary: choose another seed";
    // The failed check came at the last pass: no ping after it (a ping
    // comes at least a second after the pass that draws its wait).
    EXPECT_EQ(passes.back(), run.checks.back());
}

TEST(RunLoop, EveryWaitLastsOneToSevenSecondsAndEachLengthComes) {
    const LongRun run = RunUntilTheSixthCheckFails();
    const std::set<std::int64_t> lengths(run.waitsMs.begin(), run.waitsMs.end());
    EXPECT_EQ(lengths, (std::set<std::int64_t>{1000, 2000, 3000, 4000, 5000, 6000, 7000}));

    // The draw behind a wait: the lowest, a middle and the highest number.
    FakeRandom random;
    random.script = {0.0f, 0.45f, 0.99f};
    EXPECT_EQ(DrawWhole(random, 7), 1);
    EXPECT_EQ(DrawWhole(random, 7), 4);
    EXPECT_EQ(DrawWhole(random, 7), 7);
}

TEST(RunLoop, StartBeginsTheStreakAgainAfterARunThatEndedOnAFailedRecheck) {
    RunHarness h;
    // The first run answers only the ping just before its failing re-check,
    // so its streak ring ends holding one success at the last place used.
    h.web.results = {OpenResult::Opened, OpenResult::Failed};
    const Seconds started = h.clock.now();
    h.probe.answer = [&](std::uint32_t) {
        return h.clock.now() - started > 80 ? ipstatus::kSuccess : ipstatus::kReqTimedOut;
    };
    h.StartAndFinish();
    ASSERT_EQ(h.web.urls.size(), 2u);
    ASSERT_TRUE(h.state.connectionDown);

    // Every ping of the second run is answered: five of them, from the
    // first place of the ring, end it; not fewer.
    h.probe.answer = nullptr;
    const std::size_t before = h.probe.sent.size();
    h.StartAndFinish();
    EXPECT_EQ(h.probe.sent.size() - before, 5u);
    EXPECT_TRUE(h.state.connectionDown);
}

TEST(RunLoop, LoggingCheckedMidRunStartsAtTheNextPass) {
    RunHarness h;
    btnStart_Click(h.ctx);
    h.loop.RunUntil([&] { return h.WaitsMs().size() == 2; });  // the second wait
    h.view.loggingChecked = true;
    h.FinishRun();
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
    h.StartAndFinish();
    EXPECT_EQ(h.log.starts, 0);
    EXPECT_TRUE(h.log.lines.empty());
}

TEST(RunLoop, StartDuringARunIsIgnored) {
    RunHarness h;
    btnStart_Click(h.ctx);
    h.loop.RunUntil([&] { return h.WaitsMs().size() == 1; });
    btnStart_Click(h.ctx);
    h.FinishRun();
    EXPECT_EQ(h.web.urls.size(), 1u);
    EXPECT_EQ(h.view.trayTrips, 1);
}

// Exit from the tray while the run waits for something: the process ends at
// once and nothing of the run goes on, nor is anything left armed.
TEST(RunLoop, ExitEndsTheRunWhereverItWaits) {
    struct Case {
        const char* during;
        std::function<bool(const RunHarness&)> reached;
    };
    const std::vector<Case> cases{
        {"the first check", [](const RunHarness& h) { return h.web.opensUnderWay == 1; }},
        {"a wait", [](const RunHarness& h) { return h.probe.sent.size() == 2 && h.loop.Armed() == 1 &&
                                                    h.probe.echoesUnderWay == 0; }},
        {"an echo", [](const RunHarness& h) { return h.probe.echoesUnderWay == 1 && h.probe.sent.size() == 2; }},
        {"a re-check", [](const RunHarness& h) { return h.web.opensUnderWay == 1 && h.web.urls.size() == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.during);
        RunHarness h;
        h.state.loggingOn = true;
        h.probe.echoMs = 500;
        h.web.openMs = 2000;
        h.probe.statuses.assign(100, ipstatus::kReqTimedOut);
        btnStart_Click(h.ctx);
        h.loop.RunUntil([&] { return c.reached(h); });
        const std::size_t pings = h.probe.sent.size();
        EXPECT_TRUE(h.probe.kept);  // one socket from ping to ping
        Form_Unload(h.ctx);
        EXPECT_FALSE(h.probe.kept);
        EXPECT_TRUE(h.view.ended);
        EXPECT_FALSE(h.state.run);
        EXPECT_EQ(h.probe.echoesUnderWay, 0);
        EXPECT_EQ(h.web.opensUnderWay, 0);
        EXPECT_EQ(h.loop.Armed(), 0u);
        h.loop.RunFor(600);
        EXPECT_EQ(h.probe.sent.size(), pings);
        EXPECT_EQ(h.log.lines.back().substr(19), "-Kolt Ruduzo-User ended the pinger process");
        EXPECT_FALSE(h.view.startEnabled);  // the run did not get to its end
    }
}

TEST(RunLoop, AWindowFromTheMenuBarHoldsTheRunUntilItCloses) {
    RunHarness h;
    h.probe.echoMs = 500;
    h.probe.statuses.assign(100, ipstatus::kReqTimedOut);
    btnStart_Click(h.ctx);
    h.loop.RunUntil([&] { return h.probe.echoesUnderWay == 1; });

    // Opened while an echo waits: the echo ends, but its line waits too.
    HoldRun(h.ctx);
    const std::string shown = h.view.text;
    h.loop.RunFor(120);
    EXPECT_EQ(h.probe.echoesUnderWay, 0);
    EXPECT_EQ(h.probe.sent.size(), 1u);
    EXPECT_EQ(h.view.text, shown);
    EXPECT_EQ(h.web.urls.size(), 1u);  // no re-check either, though 80 s have passed

    // A second window over the first; closing one is not enough.
    HoldRun(h.ctx);
    ReleaseRun(h.ctx);
    h.loop.RunFor(30);
    EXPECT_EQ(h.probe.sent.size(), 1u);
    ReleaseRun(h.ctx);
    EXPECT_NE(h.view.text, shown);  // the held step is taken at once
    h.loop.RunUntil([&] { return h.probe.sent.size() == 3; });
}

TEST(RunLoop, ARunThatComesDueWhileAWindowHoldsWaitsForItToo) {
    RunHarness h;
    HoldRun(h.ctx);
    btnStart_Click(h.ctx);
    h.loop.RunFor(60);
    EXPECT_TRUE(h.web.urls.empty());
    ReleaseRun(h.ctx);
    h.FinishRun();
    EXPECT_EQ(h.probe.sent.size(), 5u);
}

TEST(Lifecycle, ExitShowsByeOnRedWhileTheLoopGoesOnThenUnloads) {
    RunHarness h;
    h.state.loggingOn = true;
    btnStart_Click(h.ctx);
    h.loop.RunUntil([&] { return h.probe.sent.size() == 1; });
    h.view.trayIcon = true;
    const std::int64_t pressedMs = h.clock.ms;
    btnExit_Click(h.ctx);
    EXPECT_EQ(h.view.text, "Bye");
    EXPECT_EQ(h.view.statusColour(), colours::ending);
    EXPECT_FALSE(h.view.startEnabled);
    EXPECT_FALSE(h.view.trayIcon);
    EXPECT_FALSE(h.view.ended);
    EXPECT_FALSE(h.state.run);  // the run ended with the press
    btnExit_Click(h.ctx);       // a second press changes nothing
    h.loop.RunUntil([&] { return h.view.ended; });
    EXPECT_GE(h.clock.ms - pressedMs, 500);
    EXPECT_LE(h.clock.ms - pressedMs, 1500);
    EXPECT_EQ(h.view.text, "Bye");
    EXPECT_EQ(h.probe.sent.size(), 1u);
    EXPECT_EQ(h.log.lines.back().substr(19), "-Kolt Ruduzo-User ended the pinger process");
    EXPECT_EQ(h.loop.Armed(), 0u);
}

// From the first moment of Exit nothing starts: not a check of Resume When
// Back that comes due during "Bye", not Start however it is pressed, and no
// command but the tray's Exit is offered.
TEST(Lifecycle, DuringByeNoRunStarts) {
    struct Case {
        const char* what;
        std::function<void(RunHarness&)> during;
    };
    const std::vector<Case> cases{
        {"a resume check due", [](RunHarness& h) { h.loop.RunFor(1); }},
        {"Start pressed", [](RunHarness& h) { btnStart_Click(h.ctx); }},
        {"a resume check already queued", [](RunHarness& h) { ResumeCheckDue(h.ctx); }},
        {"a run started by itself", [](RunHarness& h) { StartRun(h.ctx, StartKind::Resume); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunHarness h;
        SetResumeWhenBack(h.ctx, true);
        h.state.loggingOn = true;
        h.StartAndFinish();
        // Exit half a second before the next check of Resume When Back.
        ASSERT_TRUE(h.ResumeCheckAt());
        h.clock.ms = *h.ResumeCheckAt() * 1000 - 500;
        const std::size_t opens = h.web.urls.size();
        btnExit_Click(h.ctx);
        EXPECT_FALSE(h.ResumeCheckAt());
        for (const MenuCommand command : {MenuCommand::Start, MenuCommand::Exit, MenuCommand::StatusModal,
                                          MenuCommand::About, MenuCommand::ResumeWhenBack})
            EXPECT_FALSE(CommandOffered(h.state, command)) << static_cast<int>(command);
        EXPECT_TRUE(CommandOffered(h.state, MenuCommand::EndNow));
        c.during(h);
        EXPECT_FALSE(h.state.run);
        EXPECT_EQ(h.view.text, "Bye");
        EXPECT_FALSE(h.view.startEnabled);
        EXPECT_EQ(h.view.trayTrips, 1);
        h.loop.RunUntil([&] { return h.view.ended; });
        EXPECT_EQ(h.web.urls.size(), opens);
        EXPECT_EQ(h.log.lines.back().substr(19), "-Kolt Ruduzo-User ended the pinger process");
        EXPECT_EQ(h.loop.Armed(), 0u);
    }
}

TEST(Lifecycle, StartIsOfferedExactlyWhenNoRunIsUnderWay) {
    RunHarness h;
    EXPECT_TRUE(CommandOffered(h.state, MenuCommand::Start));
    btnStart_Click(h.ctx);
    EXPECT_FALSE(h.view.startEnabled);
    EXPECT_FALSE(CommandOffered(h.state, MenuCommand::Start));
    EXPECT_TRUE(CommandOffered(h.state, MenuCommand::StatusModal));
    h.FinishRun();
    EXPECT_TRUE(h.view.startEnabled);
    EXPECT_TRUE(CommandOffered(h.state, MenuCommand::Start));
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
    // Where the program draws its own frame, the padding is one blank; a
    // window manager's frame shows the caption as it is.
    const std::string padded = std::string("Orvenna's Ruduzo") + std::string(24, ' ') + kMakerSite;
    EXPECT_EQ(CaptionForFrame(padded, FrameDrawer::WindowManager), padded);
    EXPECT_EQ(CaptionForFrame(padded, FrameDrawer::Program), "Orvenna's Ruduzo www.orvenna.example.com");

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

// Minimized during a run the window goes to the tray; otherwise it is normal
// again and its front end snaps it back.
TEST(Lifecycle, AResizeGoesToTheTrayDuringARunAndOtherwiseSnapsBack) {
    {
        Harness h;
        h.state.windowNormal = false;
        EXPECT_TRUE(MainWindowResized(h.ctx));
        EXPECT_TRUE(h.state.windowNormal);
        EXPECT_TRUE(h.view.visible);
    }
    {
        RunHarness h;
        h.state.started = true;
        EXPECT_FALSE(MainWindowResized(h.ctx));
        EXPECT_FALSE(h.view.visible);
    }
}

// A failure in the load step or in the front end's part of it is told as
// an INIT error, and the load goes on no further.
TEST(Lifecycle, AFailureWhileLoadingIsToldAsAnInitError) {
    Harness h;
    bool placed = false;
    EXPECT_EQ(LoadMainWindow(h.ctx, [&placed] { placed = true; }), std::nullopt);
    EXPECT_TRUE(placed);
    EXPECT_EQ(h.state.humanName, "CLYDE");
    const auto failure = LoadMainWindow(h.ctx, [] { throw std::runtime_error("Out of memory"); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->rfind("INIT error: ", 0), 0u) << *failure;
}

}  // namespace
}  // namespace kolt::test
