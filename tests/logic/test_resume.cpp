#include <gtest/gtest.h>

#include <fstream>

#include "app/base/settings_file.h"
#include "app/lifecycle.h"
#include "app/resume.h"
#include "app/run_loop.h"
#include "connect/web_hosts.h"
#include "fakes.h"

namespace kolt::test {
namespace {

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(ResumeOption, StoredAsOneKeyOfTheSectionAndOffWhenAbsent) {
    Harness h;
    Write(h.svc.settingsPath, "; mine\n[Ruduzo]\nHumanName=Ann\n\n[Other]\nResumeWhenBack=1\n");
    EXPECT_FALSE(ReadResumeWhenBack(h.svc.settingsPath));  // another section's key does not count
    FormLoad(h.ctx);
    EXPECT_FALSE(h.state.resumeWhenBack);

    SetResumeWhenBack(h.ctx, true);
    EXPECT_EQ(ReadFile(h.svc.settingsPath),
              "; mine\n[Ruduzo]\nHumanName=Ann\nResumeWhenBack=1\n\n[Other]\nResumeWhenBack=1\n");
    EXPECT_TRUE(ReadResumeWhenBack(h.svc.settingsPath));
    h.state = AppState{};
    FormLoad(h.ctx);
    EXPECT_TRUE(h.state.resumeWhenBack);
    EXPECT_EQ(h.state.humanName, "Ann");

    SetResumeWhenBack(h.ctx, false);
    EXPECT_EQ(ReadFile(h.svc.settingsPath),
              "; mine\n[Ruduzo]\nHumanName=Ann\nResumeWhenBack=0\n\n[Other]\nResumeWhenBack=1\n");
    EXPECT_FALSE(ReadResumeWhenBack(h.svc.settingsPath));
}

struct ResumeHarness : Harness {
    explicit ResumeHarness(bool resume) {
        LoadForRun();
        if (resume) SetResumeWhenBack(ctx, true);
    }
    // The timer fires when the clock reaches it; a run it starts is driven
    // to its end.
    void FireTimer() {
        ASSERT_TRUE(ResumeCheckAt());
        loop.Step();
        FinishRun();
    }
    std::string Clock(Seconds at) const { return NextCheckLine(ctx, at); }
};

TEST(ResumeWhenBack, OffTheEndOfARunIsAsBeforeWithANoticeWhenTheWindowIsNotInFront) {
    ResumeHarness h(false);
    h.StartAndFinish();
    EXPECT_EQ(h.view.Lines(), kEndOfRun);
    EXPECT_FALSE(h.ResumeCheckAt());
    ASSERT_EQ(h.view.notifications.size(), 1u);
    EXPECT_EQ(h.view.notifications[0].summary, "Connection lost");
    EXPECT_EQ(h.view.notifications[0].body, LostNotificationBody(LossReason::SuccessStreak));

    ResumeHarness front(false);
    front.view.inFront = true;  // restored from the tray and looked at
    front.StartAndFinish();
    EXPECT_TRUE(front.view.notifications.empty());
}

TEST(ResumeWhenBack, AFailedRecheckIsTheReasonGiven) {
    ResumeHarness h(false);
    h.probe.statuses.assign(40, ipstatus::kReqTimedOut);  // no streak
    h.web.results = {OpenResult::Opened, OpenResult::SessionFailed};
    h.StartAndFinish();
    ASSERT_EQ(h.view.notifications.size(), 1u);
    EXPECT_EQ(h.view.notifications[0].body, "The connection check reached no web site, so pinging has stopped.");
}

TEST(ResumeWhenBack, WaitsChecksAgainAndStartsANewRunByItself) {
    ResumeHarness h(true);
    h.StartAndFinish();
    const Seconds lost = h.clock.now();

    // The notice as before plus when the next check comes, in a minute.
    std::vector<std::string> expected = kEndOfRun;
    expected.push_back(h.Clock(lost + 60));
    EXPECT_EQ(h.view.Lines(), expected);
    EXPECT_EQ(h.ResumeCheckAt(), lost + 60);
    ASSERT_EQ(h.view.notifications.size(), 1u);
    EXPECT_EQ(h.view.notifications[0].body, LostNotificationBody(LossReason::SuccessStreak) + "\n" + h.Clock(lost + 60));
    EXPECT_TRUE(h.view.startEnabled);

    // Still down: the check's own notice, and the next check two minutes on.
    h.web.results = {OpenResult::SessionFailed};
    h.FireTimer();
    const Seconds firstCheck = h.clock.now();
    const auto lines = h.view.Lines();
    EXPECT_EQ(lines.front(), "Are you connected to the internet?  No");
    EXPECT_EQ(lines.back(), h.Clock(firstCheck + 120));
    EXPECT_EQ(h.ResumeCheckAt(), firstCheck + 120);
    EXPECT_EQ(h.view.trayTrips, 1);
    EXPECT_EQ(h.view.notifications.size(), 1u);

    // Back: a new run goes to the tray by itself and says so. It ends at
    // once (the streak is still full), so the wait after it doubles to four.
    const std::size_t pingsBefore = h.probe.sent.size();
    h.FireTimer();
    EXPECT_EQ(h.view.trayTrips, 2);
    EXPECT_EQ(h.probe.sent.size(), pingsBefore + 1);
    ASSERT_EQ(h.view.notifications.size(), 3u);
    EXPECT_EQ(h.view.notifications[1].summary, "Connection back");
    EXPECT_EQ(h.view.notifications[1].body, kBackNotificationBody);
    EXPECT_EQ(h.view.notifications[2].summary, "Connection lost");
    EXPECT_EQ(h.ResumeCheckAt(), h.clock.now() + 4 * 60);
}

TEST(ResumeWhenBack, UncheckingStartAndExitStopTheWaitingAtOnce) {
    {
        ResumeHarness h(true);
        h.StartAndFinish();
        SetResumeWhenBack(h.ctx, false);
        EXPECT_FALSE(h.ResumeCheckAt());
        EXPECT_FALSE(h.state.resume.nextCheck);
        // The line that said when the next check comes is replaced, not
        // contradicted: the end-of-run notice, then the option's line.
        std::vector<std::string> expected = kEndOfRun;
        expected.push_back(kResumeOffLine);
        EXPECT_EQ(h.view.Lines(), expected);
        h.clock.Advance(600);
        const std::size_t opens = h.web.urls.size();
        ResumeCheckDue(h.ctx);  // a timer event already queued does nothing
        EXPECT_EQ(h.web.urls.size(), opens);
    }
    {
        ResumeHarness h(true);
        h.StartAndFinish();
        h.web.results = {OpenResult::SessionFailed};
        btnStart_Click(h.ctx);  // the user presses Start while it waits
        EXPECT_FALSE(h.ResumeCheckAt());
    }
    {
        ResumeHarness h(true);
        h.StartAndFinish();
        Form_Unload(h.ctx);
        EXPECT_FALSE(h.ResumeCheckAt());
        EXPECT_TRUE(h.view.ended);
    }
}

TEST(ResumeWhenBack, ATimerThatFiresEarlyIsArmedAgain) {
    ResumeHarness h(true);
    h.StartAndFinish();
    const Seconds at = *h.ResumeCheckAt();
    const std::size_t opens = h.web.urls.size();
    h.clock.ms = (at - 1) * 1000;
    ResumeCheckDue(h.ctx);
    EXPECT_EQ(h.web.urls.size(), opens);
    EXPECT_EQ(h.ResumeCheckAt(), at);
}

}  // namespace
}  // namespace kolt::test
