#include "app/headless/headless_program.h"

#include <algorithm>

#include "app/headless/headless_text.h"
#include "app/base/settings_file.h"
#include "app/base/text.h"
#include "app/lifecycle.h"
#include "app/resume.h"
#include "app/run_loop.h"

namespace kolt {

HeadlessProgram::HeadlessProgram(AppState& state, HeadlessView& view, Services& services,
                                 const CommandLine& commandLine)
    : ctx_{state, view, services}, view_(view), name_(commandLine.name) {}

int HeadlessExitCode(RunEnd end) {
    switch (end) {
        case RunEnd::Exit: return kHeadlessExitOk;
        case RunEnd::NoRightToPing: return kHeadlessExitNoRightToPing;
        default: return kHeadlessExitFailed;
    }
}

void HeadlessProgram::Start() {
    AppState& s = ctx_.state;
    if (s.leaving) return;  // told to go before Start was pressed
    FormLoad(ctx_);
    if (name_) {
        // For this run only: the name the run settles on is already the
        // state's, so nothing is written.
        s.humanName = WithoutControlChars(*name_);
        view_.SetNameText(s.humanName);
    }
    // Nobody is there to press Start again: a lost line is always checked
    // again later. The stored option stays as the user set it.
    s.resumeWhenBack = true;
    s.unattended = true;
    s.followRun = [this](const RunNews& news) { Follow(news); };
    StartRun(ctx_, StartKind::User);
}

void HeadlessProgram::Follow(const RunNews& news) {
    FollowRun(ctx_, news);
    const AppState& s = ctx_.state;
    if (news.stage != RunNews::Stage::Ended || s.leaving) return;
    // A run, or the check that starts the next: something is armed.
    if (s.run || s.resumeTimer) return;
    // Nothing will happen any more: without the right to ping (the reason
    // and both fixes are written already) or after a trapped failure (it
    // is written; a service manager starts the program again).
    Quit(HeadlessExitCode(news.end));
}

void HeadlessProgram::Quit(int code) {
    if (ctx_.state.unloading) return;
    exitCode_ = code;
    ctx_.state.leaving = true;
    ctx_.state.unloading = true;
    view_.EndProcess();
}

void HeadlessProgram::Stop() { Form_Unload(ctx_); }

void HeadlessProgram::ReloadSettings() {
    const std::string& path = ctx_.svc.settingsPath;
    if (path.empty()) return;
    if (!name_) {
        const platform::FileContent content = ctx_.svc.readSettings(path);
        const std::string stored = WithoutControlChars(StoredName(content));
        if (!stored.empty()) {
            ctx_.state.humanName = stored;
            view_.SetNameText(stored);
        }
    }
    view_.WriteLine("Settings read again from " + path + ".");
}

void HeadlessProgram::PrintTally() {
    const AppState& s = ctx_.state;
    const std::string started = s.startTime ? TimestampAt(ctx_, *s.startTime) : std::string();
    const std::string text = TallyText(ctx_.state, started);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        view_.WriteLine(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace kolt
