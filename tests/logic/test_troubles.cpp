// Troubles the user must hear of are said once, in the message box, where
// they stay in view.
#include <gtest/gtest.h>

#include "app/lifecycle.h"
#include "app/troubles.h"
#include "app/run_loop.h"
#include "fakes.h"
#include "occurrences.h"

namespace kolt::test {
namespace {

TEST(Troubles, WithoutAHomeFolderTheSettingsLiveInMemoryAndThatIsSaidOnce) {
    Harness h;
    h.svc.settingsPath.clear();
    FormLoad(h.ctx);
    EXPECT_EQ(h.state.humanName, kDefaultName);
    EXPECT_EQ(Occurrences(h.view.text, NoHomeFolderText()), 1);
    h.view.name = "Ann";
    h.web.results = {OpenResult::Failed};
    h.StartAndFinish();
    EXPECT_EQ(h.state.humanName, "Ann");
    EXPECT_EQ(Occurrences(h.view.text, "settings"), 0) << h.view.text;
}

// The check replaces the whole text of the box: a notice from before it is
// put on top once it is over, on both of its ways out.
TEST(Troubles, ALogThatCannotBeOpenedIsSaidOnceWithItsPathAfterTheCheck) {
    for (const OpenResult check : {OpenResult::Opened, OpenResult::Failed}) {
        Harness h;
        FormLoad(h.ctx);
        h.log.refusal = "Permission denied";
        h.view.loggingChecked = true;
        h.web.results = {check};
        std::string duringRun;  // the box at the first wait of a run
        btnStart_Click(h.ctx);
        h.loop.RunUntil([&] { return !h.state.run || h.view.trayTrips > 0; });
        if (h.state.run) duringRun = h.view.text;
        h.FinishRun();
        const std::string notice = LogNotOpenedText(h.svc.logPath, "Permission denied");
        EXPECT_NE(notice.find(h.svc.logPath), std::string::npos);
        const std::string& shown = check == OpenResult::Failed ? h.view.text : duringRun;
        EXPECT_EQ(Occurrences(shown, notice), 1) << shown;
        if (check == OpenResult::Opened) EXPECT_EQ(shown.rfind(notice, 0), 0u) << "not on top: " << shown;
        EXPECT_EQ(h.state.pendingTroubles.size(), 0u);
        // Said on a run, the notice is not said again by a later one.
        h.web.results = {OpenResult::Failed};
        h.StartAndFinish();
        EXPECT_EQ(Occurrences(h.view.text, notice), 0) << h.view.text;
        EXPECT_TRUE(h.state.loggingOn);
    }
}

// What goes wrong with the log while it runs (a full disk, a file that
// cannot be moved aside at its bound) is said in the message box with the
// log's path, each kind once however often it recurs.
TEST(Troubles, TroublesOfTheRunningLogAreSaidOnceEach) {
    Harness h;
    FormLoad(h.ctx);
    h.log.Fail(LogTroubleKind::NotWritten, "No space left on device");
    h.log.Fail(LogTroubleKind::NotWritten, "No space left on device");
    ShowTroubles(h.ctx);
    const std::string notWritten = LogTroubleText(h.svc.logPath, {LogTroubleKind::NotWritten, "No space left on device"});
    EXPECT_NE(notWritten.find(h.svc.logPath), std::string::npos);
    EXPECT_NE(notWritten.find("No space left on device"), std::string::npos);
    EXPECT_EQ(Occurrences(h.view.text, notWritten), 1) << h.view.text;

    h.log.Fail(LogTroubleKind::NotMovedAside, "Permission denied");
    ShowTroubles(h.ctx);
    const std::string notMoved = LogTroubleText(h.svc.logPath, {LogTroubleKind::NotMovedAside, "Permission denied"});
    EXPECT_NE(notMoved, notWritten);
    EXPECT_EQ(Occurrences(h.view.text, notMoved), 1) << h.view.text;
    EXPECT_EQ(Occurrences(h.view.text, notWritten), 1) << h.view.text;
}

// Several said at once read in the order they came, the first on top.
TEST(Troubles, SaidTogetherTheyReadInTheOrderTheyCame) {
    Harness h;
    h.view.text = "Bye";
    QueueTrouble(h.ctx, TroubleKind::NoHomeFolder, "first");
    QueueTrouble(h.ctx, TroubleKind::LogNotOpened, "second");
    ShowTroubles(h.ctx);
    EXPECT_EQ(h.view.Lines(), (std::vector<std::string>{"first", "second", "Bye"}));
}

}  // namespace
}  // namespace kolt::test
