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

void HeadlessProgram::Start() {
    FormLoad(ctx_);
    if (name_) {
        // For this run only: the name the run settles on is already the
        // state's, so nothing is written.
        ctx_.state.humanName = WithoutControlChars(*name_);
        view_.SetNameText(ctx_.state.humanName);
    }
    // Nobody is there to press Start again: a lost line is always checked
    // again later. The stored option stays as the user set it.
    ctx_.state.resumeWhenBack = true;
    StartRun(ctx_, StartKind::User, [this](RunEnd end) { RunEnded(end); });
}

void HeadlessProgram::RunEnded(RunEnd end) {
    AppState& s = ctx_.state;
    switch (end) {
        case RunEnd::NoRightToPing:
            // The reason and both fixes are written already (standard error).
            Quit(kHeadlessExitNoRightToPing);
            return;
        case RunEnd::FirstCheckFailed:
            // As after a line lost during a run: the notice, the time of
            // the next check, and a run by itself once the line is back.
            if (!s.unloading) AfterRunLost(ctx_, LossReason::CheckFailed, false);
            return;
        case RunEnd::ConnectionLost:
            return;  // the run has scheduled the next check itself
        case RunEnd::Other:
            // The failure is written; a service manager restarts the program.
            Quit(s.pingRefused ? kHeadlessExitNoRightToPing : kHeadlessExitFailed);
            return;
    }
}

void HeadlessProgram::Quit(int code) {
    if (ctx_.state.unloading) return;
    exitCode_ = code;
    ctx_.state.unloading = true;
    view_.EndProcess();
}

void HeadlessProgram::Stop() { Form_Unload(ctx_); }

void HeadlessProgram::ReloadSettings() {
    const std::string& path = ctx_.svc.settingsPath;
    if (path.empty()) return;
    if (!name_) {
        const platform::FileContent content = ctx_.svc.readSettings(path);
        const std::string stored =
            WithoutControlChars(content.state == platform::FileContent::State::Read
                                    ? IniValueIn(content.bytes, kSettingsSection, kNameKey)
                                    : std::string());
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
