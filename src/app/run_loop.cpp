#include "app/run_loop.h"

#include <exception>
#include <string>

#include "app/base/failure_text.h"
#include "app/base/settings_file.h"
#include "app/notices.h"
#include "app/resume.h"
#include "app/run_history.h"
#include "app/tray_status.h"
#include "connect/connection_check.h"
#include "ping/icmp_probe.h"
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

// The refusal's message box goes once closed; the message box keeps the fix
// in view.
void KeepRefusalInView(Context& ctx) {
    if (const auto problem = ctx.svc.probe.AccessProblem()) QueueNotice(ctx, NoticeKind::NoRightToPing, *problem);
    ShowNotices(ctx);
}

void ShowEndOfRun(Context& ctx) {
    ctx.view.CloseSecondaryWindows();
    ctx.view.FormActivate();
    ctx.view.ShowMain();
    ctx.view.SetStatusColour(colours::idle);
    ctx.view.SetMessageText(" \r\n");
    ctx.view.AppendMessageText(NoConnectionNotice());
}

// The probe keeps its socket from ping to ping while the run lasts, and
// lets go of it however the run ends (dropped on the way out included).
class NetworkKept {
public:
    explicit NetworkKept(IcmpProbe& probe) : probe_(probe) { probe_.KeepNetwork(true); }
    ~NetworkKept() { probe_.KeepNetwork(false); }
    NetworkKept(const NetworkKept&) = delete;
    NetworkKept& operator=(const NetworkKept&) = delete;

private:
    IcmpProbe& probe_;
};

Task<RunEnd> Run(Context& ctx, StartKind kind) {
    AppState& s = ctx.state;
    const NetworkKept networkKept(ctx.svc.probe);
    HistoryOf(ctx).RunStarted(kind == StartKind::Resume);
    s.started = true;
    SettleName(ctx);
    InitQuips(s, ctx.svc.clock);
    ctx.view.HideNameControls();
    SwitchLoggingOn(ctx);

    ctx.view.SetStartEnabled(false);
    s.connectionDown = false;
    s.pingRefused = false;
    s.streakPos = 0;
    s.lastPing.reset();
    s.pingsSinceStart = 0;
    Seconds lastCheck = ctx.svc.clock.now();
    // Without the right to send ICMP the run ends here, as after a failed
    // check: the window stays out, idle, with Start offered again.
    const bool mayPing = co_await CanPing(ctx);
    if (!mayPing) {
        ctx.view.SetStatusColour(colours::idle);
        KeepRefusalInView(ctx);
        co_return RunEnd::NoRightToPing;
    }
    const bool connected = co_await CheckConnection(ctx);
    if (!connected) {
        ShowNotices(ctx);
        co_return RunEnd::FirstCheckFailed;
    }

    // Judged before the window goes: a user looking at it sees the run start.
    const bool windowWasInFront = ctx.view.MainWindowInFront();
    ShowTray(ctx);
    MinimizeToTray(ctx);
    s.startTime = ctx.svc.clock.now();
    ctx.view.SetStatusColour(colours::running);
    ctx.view.SetMessageText(Timestamp(ctx) + "-Started");
    ShowNotices(ctx);
    if (kind == StartKind::Resume) AfterRunResumed(ctx, windowWasInFront);

    LossReason reason = LossReason::SuccessStreak;
    while (!s.connectionDown && !s.pingRefused) {
        if (!ctx.view.MessageBackgroundIsSystem()) ctx.view.SetMessageBackground(std::nullopt);
        SwitchLoggingOn(ctx);
        ShowNotices(ctx);
        const int waitSeconds = DrawWhole(ctx.svc.random, 7);
        if (lastCheck + kRecheckAfter < ctx.svc.clock.now()) {
            lastCheck = ctx.svc.clock.now();
            ShowTray(ctx, true);
            const bool stillConnected = co_await CheckConnection(ctx);
            if (!stillConnected) {
                reason = LossReason::CheckFailed;
                break;
            }
            ShowTray(ctx);
        }
        co_await WaitSeconds(ctx, waitSeconds);
        co_await PingCycle(ctx);
        ShowTray(ctx);
    }
    if (s.connectionDown) {
        const bool inFront = ctx.view.MainWindowInFront();
        ShowEndOfRun(ctx);
        RecordLoss(ctx, reason);
        AfterRunLost(ctx, reason, inFront);
        co_return RunEnd::ConnectionLost;
    }
    if (s.pingRefused) {
        // The right was taken away during the run: back from the tray, idle.
        ctx.view.CloseSecondaryWindows();
        ctx.view.FormActivate();
        ctx.view.ShowMain();
        ctx.view.SetStatusColour(colours::idle);
        KeepRefusalInView(ctx);
    }
    co_return RunEnd::Other;
}

// The run with its failure trap, and what follows its end.
Task<void> RunToEnd(Context& ctx, StartKind kind, std::function<void(RunEnd)> onEnd) {
    RunEnd end = RunEnd::Other;
    std::string failure;
    try {
        end = co_await Run(ctx, kind);
    } catch (const std::exception& e) {
        failure = FailureText("Start failed: ", e);
    }
    RecordRunEnd(ctx, end, !failure.empty());
    if (!failure.empty()) co_await AskMessageBox(ctx, failure, kAppTitle, mb::kOk);
    ctx.view.SetStartEnabled(true);
    if (onEnd) onEnd(end);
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

void btnStart_Click(Context& ctx) { StartRun(ctx, StartKind::User); }

bool StartRun(Context& ctx, StartKind kind, std::function<void(RunEnd)> onEnd) {
    AppState& s = ctx.state;
    if (s.run || s.unloading) return false;
    if (kind == StartKind::User) StopResumeWaiting(ctx);
    // Owned by the state before it takes its first step, so that a run that
    // ends at once (no right to ping) finds itself there to let go of.
    s.run = JobPtr(new Job(RunToEnd(ctx, kind, std::move(onEnd)), [&s] { s.run.reset(); }));
    for (int i = 0; i < s.runHolds; ++i) s.run->Pause();
    s.run->Start();
    return true;
}

void EndRun(Context& ctx) { ctx.state.run.reset(); }

void HoldRun(Context& ctx) {
    ++ctx.state.runHolds;
    if (ctx.state.run) ctx.state.run->Pause();
}

void ReleaseRun(Context& ctx) {
    if (ctx.state.runHolds == 0) return;
    --ctx.state.runHolds;
    if (ctx.state.run) ctx.state.run->Unpause();
}

}  // namespace kolt
