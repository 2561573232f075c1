#include "app/lifecycle.h"

#include <algorithm>

#include "app/base/failure_text.h"
#include "app/base/settings_file.h"
#include "app/base/text.h"
#include "app/troubles.h"
#include "app/resume.h"
#include "app/run_loop.h"
#include "connect/web_hosts.h"
#include "ping/tally.h"

namespace kolt {

std::string CaptionText(RandomSource& random) {
    std::string caption = "Orvenna's Ruduzo";
    caption.resize(40, ' ');
    return caption + (DrawWhole(random, 2) == 1 ? kMakerSite : kMakerSecondSite);
}

std::string CaptionForFrame(const std::string& caption, FrameDrawer frame) {
    if (frame == FrameDrawer::WindowManager) return caption;
    std::string shown;
    for (const char c : caption) {
        if (c == ' ' && !shown.empty() && shown.back() == ' ') continue;
        shown += c;
    }
    return shown;
}

Placement LoadPlacement(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
    return {screenWidth - windowWidth - 200, screenHeight - windowHeight - 900};
}

int ActivationLeft(int screenWidth, int windowWidth) { return screenWidth - windowWidth - 100; }

namespace {

// The stored name, or "CLYDE", stored when the file has no name yet. A file
// that cannot be read whole is the user's all the same: it is never written.
void LoadName(Context& ctx) {
    AppState& s = ctx.state;
    const std::string& path = ctx.svc.settingsPath;
    s.humanName = kDefaultName;
    if (path.empty()) {
        QueueTrouble(ctx, TroubleKind::NoHomeFolder, NoHomeFolderText());
        return;
    }
    const platform::FileContent content = ctx.svc.readSettings(path);
    if (content.state == platform::FileContent::State::Unreadable) {
        QueueTrouble(ctx, TroubleKind::SettingsUnreadable, SettingsUnreadableText(path, content.reason));
        return;
    }
    const std::string stored = StoredName(content);
    if (!stored.empty()) {
        // The name reaches every output, a terminal among them: it keeps
        // nothing that could command one. The file keeps what it holds.
        const std::string shown = WithoutControlChars(stored);
        if (!shown.empty()) s.humanName = shown;
        ctx.view.SetNameText(s.humanName);
        return;
    }
    std::string whyNot;
    if (!WriteIniValue(path, kSettingsSection, kNameKey, kDefaultName, whyNot, ctx.svc.readSettings))
        QueueTrouble(ctx, TroubleKind::SettingsNotSaved, SettingsNotSavedText(path, whyNot));
}

}  // namespace

void FormLoad(Context& ctx) {
    AppState& s = ctx.state;
    s.windowNormal = true;
    InitTally(s);
    LoadName(ctx);
    s.resumeWhenBack = ReadResumeWhenBack(ctx.svc.settingsPath);
    s.followRun = [&ctx](const RunNews& news) { FollowRun(ctx, news); };
    ctx.view.SetStatusColour(colours::idle);
    InitWebHosts(s, ctx.svc.clock, ctx.svc.options.webHosts);
    ShowTroubles(ctx);
}

std::string StoredName(const platform::FileContent& content) {
    return content.state == platform::FileContent::State::Read ? IniValueIn(content.bytes, kSettingsSection, kNameKey)
                                                              : std::string();
}

std::optional<std::string> LoadMainWindow(Context& ctx, const std::function<void()>& sizeAndPlace) {
    ctx.state.windowNormal = true;
    try {
        FormLoad(ctx);
        sizeAndPlace();
    } catch (const std::exception& e) {
        return FailureText("INIT error: ", e);
    }
    return std::nullopt;
}

bool ResizeGoesToTray(const AppState& state) {
    return state.windowNormal && state.started && !state.connectionDown;
}

bool MainWindowResized(Context& ctx) {
    if (ResizeGoesToTray(ctx.state)) {
        MinimizeToTray(ctx);
        return false;
    }
    ctx.state.windowNormal = true;
    return true;
}

Seconds ByeDeadline(const Clock& clock) {
    // A whole-second wait of one second can end at once when the click comes
    // late in a second; the farewell should be seen for about a second.
    const std::int64_t ms = clock.nowMs();
    const std::int64_t intoSecond = ((ms % 1000) + 1000) % 1000;
    return clock.now() + (intoSecond >= 500 ? 2 : 1);
}

void btnExit_Click(Context& ctx) {
    if (ctx.state.leaving) return;
    // From here on nothing starts: no run, no check of Resume When Back;
    // nothing of a run goes on behind the farewell.
    ctx.state.leaving = true;
    EndRun(ctx);
    StopResumeWaiting(ctx);
    ctx.view.RemoveTrayIcon();
    ctx.view.SetStartEnabled(StartOffered(ctx.state));
    ctx.view.SetMessageText("Bye");
    ctx.view.SetStatusColour(colours::ending);
    const std::int64_t ms = ByeDeadline(ctx.svc.clock) * 1000 - ctx.svc.clock.nowMs();
    ctx.state.byeTimer = ctx.svc.loop.After(std::max<std::int64_t>(ms, 0), [&ctx] { Form_Unload(ctx); });
}

void Form_Unload(Context& ctx) {
    if (ctx.state.unloading) return;
    ctx.state.leaving = true;
    LogLine(ctx, kExitLine);
    EndRun(ctx);
    HistoryOf(ctx).ProgramEnding();
    StopResumeWaiting(ctx);
    ctx.view.RemoveTrayIcon();
    ctx.view.CloseSecondaryWindows();
    ctx.state.unloading = true;
    ctx.view.EndProcess();
}

}  // namespace kolt
