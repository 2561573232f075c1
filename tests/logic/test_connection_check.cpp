// The connectivity check: what a site that answers, one that does not, and no session at all do.
#include <gtest/gtest.h>

#include "connect/connection_check.h"
#include "connect/web_hosts.h"
#include "fakes.h"

namespace kolt::test {
namespace {

// With connectionDown already set, one successful open of the single host clears it; the status
// turns checking and then running, and because logging is on exactly one line is written.
TEST(CheckConnection, YesTurnsGreenAndLogs) {
    Harness h;
    h.state.loggingOn = true;
    h.state.connectionDown = true;
    InitWebHosts(h.state, h.clock, {"127.0.0.1:8080"});
    // A passing check comes back true here, against false in the two failing cases below.
    EXPECT_TRUE(Finish(h.loop, CheckConnection(h.ctx)));
    EXPECT_EQ(h.web.urls, std::vector<std::string>{"http://127.0.0.1:8080"});
    EXPECT_EQ(h.view.statusColours, (std::vector<Rgb>{colours::checking, colours::running}));
    EXPECT_EQ(h.view.text, "Are you connected to the internet?  Yes");
    EXPECT_FALSE(h.state.connectionDown);
    ASSERT_EQ(h.log.lines.size(), 1u);
    EXPECT_NE(h.log.lines[0].find("-Kolt Ruduzo- Connected = True"), std::string::npos);
}

// A host that cannot be opened is blamed by name, upper-cased, in the notice's first line; the
// message box turns alarm red, the tray icon goes, one secondary window closes, and the log gets
// the offline line before "Connected = FALSE".
TEST(CheckConnection, AnOfflineSiteGivesTheNoticeClosesWindowsAndRemovesTheIcon) {
    Harness h;
    h.state.loggingOn = true;
    InitWebHosts(h.state, h.clock, {"localhost:9"});
    // h.web.results gives the fake's outcome for the open; Failed is what makes the host itself
    // the culprit.
    h.web.results = {OpenResult::Failed};
    h.view.trayIcon = true;
    EXPECT_FALSE(Finish(h.loop, CheckConnection(h.ctx)));
    EXPECT_TRUE(h.state.connectionDown);
    EXPECT_EQ(h.view.statusColour(), colours::idle);
    EXPECT_EQ(h.view.messageBackground, colours::alarm);
    EXPECT_FALSE(h.view.trayIcon);
    EXPECT_EQ(h.view.secondaryCloses, 1);
    EXPECT_EQ(h.view.Lines(), (std::vector<std::string>{
                                  "LOCALHOST:9 IS OFFLINE.  Please report this to www.orvenna.example.com  No",
                                  "There is no active internet connection.",
                                  "    Either:",
                                  "       1. Connect to the internet, and",
                                  "            then push the start button, or",
                                  "       2. Push the EXIT button to close the pinger",
                              }));
    ASSERT_EQ(h.log.lines.size(), 2u);
    EXPECT_NE(h.log.lines[0].find("-Kolt Ruduzo-LOCALHOST:9 IS OFFLINE."), std::string::npos);
    EXPECT_NE(h.log.lines[1].find("-Kolt Ruduzo- Connected = FALSE"), std::string::npos);
}

// SessionFailed, unlike Failed, is treated as having no network at all, so the answer is a plain
// "No" with the same advice lines and no host named.
TEST(CheckConnection, NoSessionAnswersNoWithoutTheOfflineNotice) {
    Harness h;
    h.state.loggingOn = true;
    // No host list is passed, since this case is decided before any particular site matters.
    InitWebHosts(h.state, h.clock);
    h.web.results = {OpenResult::SessionFailed};
    h.view.trayIcon = true;
    EXPECT_FALSE(Finish(h.loop, CheckConnection(h.ctx)));
    EXPECT_TRUE(h.state.connectionDown);
    EXPECT_EQ(h.view.statusColour(), colours::idle);
    // The question stays on top, answered "No"; no offline line, no red box.
    EXPECT_EQ(h.view.Lines(), (std::vector<std::string>{
                                  "Are you connected to the internet?  No",
                                  "There is no active internet connection.",
                                  "    Either:",
                                  "       1. Connect to the internet, and",
                                  "            then push the start button, or",
                                  "       2. Push the EXIT button to close the pinger",
                              }));
    EXPECT_TRUE(h.view.MessageBackgroundIsSystem());
    // Nothing is torn down: the icon stays, no window is closed.
    EXPECT_TRUE(h.view.trayIcon);
    EXPECT_EQ(h.view.secondaryCloses, 0);
    ASSERT_EQ(h.log.lines.size(), 1u);
    EXPECT_NE(h.log.lines[0].find("-Kolt Ruduzo- Connected = FALSE"), std::string::npos);
}

// StartLinkCheck hands back a job and returns while the open is still under way, and dropping that
// job cancels the open, so its callback never runs.
TEST(CheckConnection, TheWindowsLoopRunsWhileTheSiteIsAskedAndAnEndedCheckLeavesNothingBehind) {
    Harness h;
    InitWebHosts(h.state, h.clock, {"127.0.0.1:8080"});
    h.web.openMs = 15000;  // a site that takes the whole time-out
    bool answered = false;
    JobPtr check = StartLinkCheck(h.ctx, "http://", "127.0.0.1:8080", [&](bool) { answered = true; });
    EXPECT_EQ(h.web.opensUnderWay, 1);
    EXPECT_FALSE(answered);  // the call returned at once: the loop is free meanwhile
    // Letting the loop run for a while with the open still pending shows the answer only comes
    // later, not from the loop itself.
    h.loop.RunFor(5);
    EXPECT_FALSE(answered);
    check.reset();  // the About box closed
    EXPECT_EQ(h.web.opensUnderWay, 0);
    // Running the loop on after the reset gives the cancelled open no chance to call back late.
    h.loop.RunFor(60);
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace kolt::test
