#include "app/run_loop.h"

#include <exception>

#include "app/base/failure_text.h"
#include "app/base/settings_file.h"
#include "app/notices.h"
#include "connect/connection_check.h"
#include "ping/ping_cycle.h"
#include "remarks/quips.h"

namespace kolt {

namespace {

void SettleName(Context& ctx) {
    if (ctx.view.NameText() == ctx.state.humanName) return;
    if (ctx.view.NameText().empty()) ctx.view.SetNameText(kDefaultName);
    ctx.state.humanName = ctx.view.NameText();
    const std::string& path = ctx.svc.settingsPath;
    if (path.empty()) return;  // kept in memory only, as the load step said
    std::string whyNot;
    if (!WriteIniValue(path, kSettingsSection, kNameKey, ctx.state.humanName, whyNot, ctx.svc.readSettings))
        QueueNotice(ctx, NoticeKind::SettingsNotSaved, SettingsNotSavedText(path, whyNot));
}

void ShowEndOfRun(Context& ctx) {
    ctx.view.CloseSecondaryWindows();
    ctx.view.FormActivate();
    ctx.view.ShowMain();
    ctx.view.SetStatusColour(colours::idle);
    ctx.view.SetMessageText(" \r\n");
    ctx.view.AppendMessageText(NoConnectionNotice());
}

void Run(Context& ctx) {
    AppState& s = ctx.state;
    s.started = true;
    SettleName(ctx);
    InitQuips(s, ctx.svc.clock);
    ctx.view.HideNameControls();
    SwitchLoggingOn(ctx);

    ctx.view.SetStartEnabled(false);
    s.connectionDown = false;
    s.streakPos = 0;
    Seconds lastCheck = ctx.svc.clock.now();
    if (!CheckConnection(ctx)) {
        ShowNotices(ctx);
        return;
    }

    MinimizeToTray(ctx);
    s.startTime = ctx.svc.clock.now();
    ctx.view.SetStatusColour(colours::running);
    ctx.view.SetMessageText(Timestamp(ctx) + "-Started");
    ShowNotices(ctx);

    while (!s.connectionDown) {
        if (!ctx.view.MessageBackgroundIsSystem()) ctx.view.SetMessageBackground(std::nullopt);
        SwitchLoggingOn(ctx);
        ShowNotices(ctx);
        const int waitSeconds = DrawWhole(ctx.svc.random, 7);
        if (lastCheck + kRecheckAfter < ctx.svc.clock.now()) {
            lastCheck = ctx.svc.clock.now();
            if (!CheckConnection(ctx)) break;
        }
        WaitSeconds(ctx, waitSeconds);
        PingCycle(ctx);
    }
    if (s.connectionDown) ShowEndOfRun(ctx);
}

}  // namespace

void SwitchLoggingOn(Context& ctx) {
    if (!ctx.view.LoggingChecked() || ctx.state.loggingOn) return;
    ctx.state.loggingOn = true;
    ctx.view.LockLoggingChecked();
    std::string whyNot;
    if (!ctx.svc.log.StartLogging(ctx.svc.logPath, whyNot))
        QueueNotice(ctx, NoticeKind::LogNotOpened, LogNotOpenedText(ctx.svc.logPath, whyNot));
    LogLine(ctx, "-Started");
}

void MinimizeToTray(Context& ctx) {
    ctx.view.HideToTray();
    ctx.state.windowNormal = false;
    ctx.view.CloseSecondaryWindows();
}

void btnStart_Click(Context& ctx) {
    if (ctx.state.runInProgress || ctx.state.unloading) return;
    ctx.state.runInProgress = true;
    try {
        Run(ctx);
    } catch (const RunAborted&) {
        // The process is ending: nothing of this run may go on.
        ctx.state.runInProgress = false;
        return;
    } catch (const std::exception& e) {
        ctx.view.ShowMessageBox(FailureText("Start failed: ", e), kAppTitle, mb::kOk);
    }
    ctx.state.runInProgress = false;
    ctx.view.SetStartEnabled(true);
}

}  // namespace kolt
