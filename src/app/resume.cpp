/*
 * Follows each run's news (started, in the tray, ended) to decide when the connection is checked
 * again while "resume when back" is on. A lost connection or failed check asks the backoff for the
 * next check time, writes it in the message box and arms one timer. That timer's callback,
 * ResumeCheckDue, starts a Resume run. ctx.state.resume and resumeTimer are the shared waiting
 * state, and StopResumeWaiting clears both. Once leaving is set, nothing is armed or followed.
 */
#include "app/resume.h"

#include <algorithm>

#include "app/resume_backoff.h"
#include "app/run_loop.h"
#include "app/base/settings_file.h"
#include "app/base/text.h"

namespace kolt {

namespace {

// The backoff's unit in seconds, read from the options.
Seconds Minute(const Context& ctx) { return ctx.svc.options.resumeMinuteSeconds; }

// One timer for the next check; no processor time until it fires.
void Arm(Context& ctx, Seconds at) {
    if (ctx.state.leaving) return;
    // at is in seconds and the clock in milliseconds. With at = 1000 and now = 999500 ms, the
    // timer fires in 500 ms. A time already past gives a negative delay, clamped to 0.
    const std::int64_t ms = at * 1000 - ctx.svc.clock.nowMs();
    ctx.state.resumeTimer = ctx.svc.loop.After(std::max<std::int64_t>(ms, 0), [&ctx] { ResumeCheckDue(ctx); });
}

void Schedule(Context& ctx, Seconds at) {
    ctx.view.AppendMessageText("\r\n" + NextCheckLine(ctx, at));
    Arm(ctx, at);
}

}  // namespace

// Anything but exactly "1", a missing key included, reads as off.
bool ReadResumeWhenBack(const std::string& settingsPath) {
    return ReadIniValue(settingsPath, kSettingsSection, kResumeKey) == "1";
}

void SetResumeWhenBack(Context& ctx, bool on) {
    // Read before StopResumeWaiting clears nextCheck.
    const bool wasWaiting = ctx.state.resume.nextCheck.has_value();
    ctx.state.resumeWhenBack = on;
    // Turning the setting on schedules nothing by itself; a check is scheduled only after a later
    // run ends.
    WriteIniValue(ctx.svc.settingsPath, kSettingsSection, kResumeKey, on ? "1" : "0");
    if (on) return;
    StopResumeWaiting(ctx);
    // The bottom line still says when the next check would come: it no
    // longer holds, so this line takes its place.
    if (wasWaiting) ctx.view.ReplaceLastMessageLine(kResumeOffLine);
}

std::string NextCheckLine(const Context& ctx, Seconds at) {
    const LocalDateTime t = ctx.svc.clock.local(at);
    const std::string& sep = ctx.svc.separators.time;
    return "The connection will be checked again at " + TwoDigits(t.hour) + sep + TwoDigits(t.minute) + sep +
           TwoDigits(t.second) + ".";
}

std::string LostNotificationBody(LossReason reason) {
    switch (reason) {
        case LossReason::CheckFailed:
            return "The connection check reached no web site, so pinging has stopped.";
        case LossReason::SuccessStreak:
            break;
    }
    // SuccessStreak breaks out of the switch to reach this text.
    return "5 successful pings in a row usually means the connection has been terminated, "
           "so pinging has stopped.";
}

namespace {

void AfterRunLost(Context& ctx, LossReason reason, bool windowWasInFront) {
    std::string body = LostNotificationBody(reason);
    // With resume on, the notice gains a second line naming the next check. The notice is shown
    // only when the window was not in front.
    if (ctx.state.resumeWhenBack) {
        const Seconds at = ScheduleAfterRunLost(ctx.state.resume, ctx.svc.clock.now(), Minute(ctx));
        Schedule(ctx, at);
        body += '\n';
        body += NextCheckLine(ctx, at);
    }
    if (!windowWasInFront) ctx.view.ShowDesktopNotification(kLostSummary, body);
}

void AfterRunEnded(Context& ctx, const RunNews& news) {
    AppState& s = ctx.state;
    switch (news.end) {
        case RunEnd::FiveAnswered:
            AfterRunLost(ctx, LossReason::SuccessStreak, news.windowWasInFront);
            return;
        case RunEnd::CheckFailed:
            AfterRunLost(ctx, LossReason::CheckFailed, news.windowWasInFront);
            return;
        case RunEnd::FirstCheckFailed:
            // A failed first check of a Resume run moves to the next backoff step. A user's run
            // ends here quietly unless the program is unattended.
            if (news.kind == StartKind::Resume) {
                if (s.resumeWhenBack) Schedule(ctx, ScheduleAfterFailedCheck(s.resume, ctx.svc.clock.now(), Minute(ctx)));
            } else if (s.unattended) {
                // Nobody is there to press Start again: as after a line lost during a run.
                AfterRunLost(ctx, LossReason::CheckFailed, news.windowWasInFront);
            }
            return;
        // These ends schedule nothing, so any waiting stays stopped.
        case RunEnd::NoRightToPing:
        case RunEnd::Exit:
        case RunEnd::Failed:
            return;
    }
}

}  // namespace

void FollowRun(Context& ctx, const RunNews& news) {
    if (ctx.state.leaving) return;
    switch (news.stage) {
        case RunNews::Stage::Started:
            // Only a user's Start cancels a pending check.
            if (news.kind == StartKind::User) StopResumeWaiting(ctx);
            return;
        case RunNews::Stage::InTray:
            if (news.kind != StartKind::Resume) return;
            NoteResumed(ctx.state.resume, ctx.svc.clock.now());
            if (!news.windowWasInFront) ctx.view.ShowDesktopNotification(kBackSummary, kBackNotificationBody);
            return;
        case RunNews::Stage::Ended:
            AfterRunEnded(ctx, news);
            return;
    }
}

void ResumeCheckDue(Context& ctx) {
    AppState& s = ctx.state;
    // The timer can outlive its reason: the setting turned off, a run already going, or the
    // waiting stopped.
    if (!s.resumeWhenBack || s.leaving || s.run || !s.resume.nextCheck) return;
    if (ctx.svc.clock.now() < *s.resume.nextCheck) {
        Arm(ctx, *s.resume.nextCheck);  // a timer that fired early
        return;
    }
    // The waiting is over before the Resume run starts.
    s.resume.nextCheck.reset();
    s.resumeTimer.reset();
    StartRun(ctx, StartKind::Resume);
}

// Clears both the backoff's waiting and the pending timer.
void StopResumeWaiting(Context& ctx) {
    StopWaiting(ctx.state.resume);
    ctx.state.resumeTimer.reset();
}

}  // namespace kolt
