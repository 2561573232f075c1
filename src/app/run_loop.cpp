#include "app/run_loop.h"

#include <exception>
#include <memory>
#include <string>

#include "app/base/failure_text.h"
#include "app/base/settings_file.h"
#include "app/base/text.h"
#include "app/run_history.h"
#include "app/troubles.h"
#include "app/tray_status.h"
#include "connect/connection_check.h"
#include "ping/icmp_probe.h"
#include "ping/ping_cycle.h"
#include "remarks/quips.h"

namespace kolt {

namespace {

void SettleName(Context& ctx) {
    if (ctx.view.NameText() == ctx.state.humanName) return;
    // Pasted or typed, a name keeps nothing that could command a terminal.
    std::string name = WithoutControlChars(ctx.view.NameText());
    if (name.empty()) name = kDefaultName;
    if (name != ctx.view.NameText()) ctx.view.SetNameText(name);
    ctx.state.humanName = name;
    const std::string& path = ctx.svc.settingsPath;
    if (path.empty()) return;  // kept in memory only, as the load step said
    std::string whyNot;
    if (!WriteIniValue(path, kSettingsSection, kNameKey, ctx.state.humanName, whyNot, ctx.svc.readSettings))
        QueueTrouble(ctx, TroubleKind::SettingsNotSaved, SettingsNotSavedText(path, whyNot));
}

// The refusal's message box goes once closed; the message box keeps the fix
// in view.
void KeepRefusalInView(Context& ctx) {
    if (const auto problem = ctx.svc.probe.AccessProblem()) QueueTrouble(ctx, TroubleKind::NoRightToPing, *problem);
    ShowTroubles(ctx);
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

// Tells the follower, if the program has one.
void Tell(Context& ctx, const RunNews& news) {
    if (ctx.state.followRun) ctx.state.followRun(news);
}

// Back from the tray, idle, the refusal in view: the right to ping was
// taken away during the run.
void ShowRefusal(Context& ctx) {
    ctx.view.CloseSecondaryWindows();
    ctx.view.FormActivate();
    ctx.view.ShowMain();
    ctx.view.SetStatusColour(colours::idle);
    KeepRefusalInView(ctx);
}

// The run itself: it answers why it ended and leaves what follows to its
// follower. `news` carries its kind and gets whether the window was in front.
Task<RunEnd> Run(Context& ctx, RunNews& news) {
    AppState& s = ctx.state;
    const NetworkKept networkKept(ctx.svc.probe);
    HistoryOf(ctx).RunStarted(news.kind == StartKind::Resume);
    s.started = true;
    SettleName(ctx);
    InitQuips(s, ctx.svc.clock);
    ctx.view.HideNameControls();
    SwitchLoggingOn(ctx);

    ctx.view.SetStartEnabled(StartOffered(s));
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
        ShowTroubles(ctx);
        // A check that failed through its own trap set nothing down.
        co_return s.connectionDown ? RunEnd::FirstCheckFailed : RunEnd::Failed;
    }

    // Judged before the window goes: a user looking at it sees the run start.
    news.windowWasInFront = ctx.view.MainWindowInFront();
    ShowTray(ctx);
    MinimizeToTray(ctx);
    s.startTime = ctx.svc.clock.now();
    ctx.view.SetStatusColour(colours::running);
    ctx.view.SetMessageText(Timestamp(ctx) + "-Started");
    ShowTroubles(ctx);
    news.stage = RunNews::Stage::InTray;
    Tell(ctx, news);

    RunEnd lost = RunEnd::FiveAnswered;
    while (!s.connectionDown && !s.pingRefused) {
        if (!ctx.view.MessageBackgroundIsSystem()) ctx.view.SetMessageBackground(std::nullopt);
        SwitchLoggingOn(ctx);
        ShowTroubles(ctx);
        const int waitSeconds = DrawWhole(ctx.svc.random, 7);
        if (lastCheck + kRecheckAfter < ctx.svc.clock.now()) {
            lastCheck = ctx.svc.clock.now();
            ShowTray(ctx, true);
            const bool stillConnected = co_await CheckConnection(ctx);
            if (!stillConnected) {
                // Through the check's own trap: the window stays in the tray.
                if (!s.connectionDown) co_return RunEnd::Failed;
                lost = RunEnd::CheckFailed;
                break;
            }
            ShowTray(ctx);
        }
        co_await WaitSeconds(ctx, waitSeconds);
        co_await PingCycle(ctx);
        ShowTray(ctx);
    }
    news.windowWasInFront = ctx.view.MainWindowInFront();
    if (s.connectionDown) {
        ShowEndOfRun(ctx);
        co_return lost;
    }
    ShowRefusal(ctx);
    co_return RunEnd::NoRightToPing;
}

// The run with its failure trap.
Task<void> RunToEnd(Context& ctx, std::shared_ptr<RunNews> news) {
    std::string failure;
    try {
        news->end = co_await Run(ctx, *news);
    } catch (const std::exception& e) {
        failure = FailureText("Start failed: ", e);
    }
    if (!failure.empty()) {
        news->end = RunEnd::Failed;
        co_await AskMessageBox(ctx, failure, kAppTitle, mb::kOk);
    }
}

// The run is over: Start is offered again and the follower hears why. A
// failure that got past the trap (the trap's own box failing, say) is the
// trap's all the same: its box, without waiting for an answer.
void RunFinished(Context& ctx, const std::shared_ptr<RunNews>& news, const std::exception_ptr& failure) {
    AppState& s = ctx.state;
    s.run.reset();
    if (failure) {
        news->end = RunEnd::Failed;
        ctx.view.ShowMessageBox(FailureText("Start failed: ", failure), kAppTitle, mb::kOk);
    }
    ctx.view.SetStartEnabled(StartOffered(s));
    news->stage = RunNews::Stage::Ended;
    RecordRunEnd(ctx, news->end);
    Tell(ctx, *news);
}

}  // namespace

void SwitchLoggingOn(Context& ctx) {
    if (!ctx.view.LoggingChecked() || ctx.state.loggingOn) return;
    ctx.state.loggingOn = true;
    ctx.view.LockLoggingChecked();
    LogStart how;
    how.keepEarlier = ctx.svc.options.logKeepsEarlier;
    if (!ctx.svc.settingsPath.empty()) {
        const platform::FileContent settings = ctx.svc.readSettings(ctx.svc.settingsPath);
        if (settings.state == platform::FileContent::State::Read)
            how.limitBytes = LogLimitBytes(IniValueIn(settings.bytes, kSettingsSection, kLogLimitKey));
    }
    std::string whyNot;
    if (!ctx.svc.log.StartLogging(ctx.svc.logPath, how, whyNot))
        QueueTrouble(ctx, TroubleKind::LogNotOpened, LogNotOpenedText(ctx.svc.logPath, whyNot));
    LogLine(ctx, "-Started");
}

void MinimizeToTray(Context& ctx) {
    ctx.view.HideToTray();
    ctx.state.windowNormal = false;
    ctx.view.CloseSecondaryWindows();
}

void btnStart_Click(Context& ctx) { StartRun(ctx, StartKind::User); }

bool StartOffered(const AppState& state) { return !state.run && !state.leaving; }

bool StartRun(Context& ctx, StartKind kind) {
    AppState& s = ctx.state;
    if (!StartOffered(s)) return false;
    auto news = std::make_shared<RunNews>();
    news->kind = kind;
    news->stage = RunNews::Stage::Started;
    // Owned by the state before it takes its first step, so that a run that
    // ends at once (no right to ping) finds itself there to let go of.
    s.run = Job::Make(RunToEnd(ctx, news),
                      [&ctx, news](std::exception_ptr failure) { RunFinished(ctx, news, failure); });
    s.runKind = kind;
    Tell(ctx, *news);
    s.run->Start(s.runHolds);
    return true;
}

void EndRun(Context& ctx) {
    AppState& s = ctx.state;
    if (!s.run) return;
    s.run.reset();
    RunNews news;
    news.kind = s.runKind;
    news.end = RunEnd::Exit;
    RecordRunEnd(ctx, news.end);
    Tell(ctx, news);
}

void HoldRun(Context& ctx) {
    ++ctx.state.runHolds;
    if (ctx.state.run) ctx.state.run->Pause();
}

void ReleaseRunSoon(Context& ctx, std::weak_ptr<const void> window) {
    ctx.svc.loop.Post([&ctx, window = std::move(window)] {
        if (!window.expired()) ReleaseRun(ctx);
    });
}

void ReleaseRun(Context& ctx) {
    if (ctx.state.runHolds == 0) return;
    --ctx.state.runHolds;
    if (ctx.state.run) ctx.state.run->Unpause();
}

}  // namespace kolt
