// The program without windows, between the event loop and the logic: it
// loads as the window does, presses Start at once, never gives up on a
// lost line, and answers the signals a service manager or a user sends.
#pragma once

#include <optional>
#include <string>

#include "app/base/context.h"
#include "app/command_line.h"
#include "app/headless/headless_view.h"
#include "app/run_loop.h"

namespace kolt {

// The exit statuses.
inline constexpr int kHeadlessExitOk = 0;
inline constexpr int kHeadlessExitFailed = 1;       // a failure the run trapped, another copy running
inline constexpr int kHeadlessExitNoRightToPing = 2;

// The status for a run that ended this way with nothing to follow it.
int HeadlessExitCode(RunEnd end);

class HeadlessProgram {
public:
    HeadlessProgram(AppState& state, HeadlessView& view, Services& services, const CommandLine& commandLine);

    // Loads (the stored name, or --name for this run only), keeps checking
    // again after a lost connection whatever the stored option says, and
    // presses Start. Every run, whoever started it, is followed as in the
    // window; a run after which nothing is armed ends the program, so it
    // never stays alive doing nothing.
    void Start();

    // SIGTERM, SIGINT: ends as Exit does, with the exit line in the log.
    void Stop();
    // SIGHUP: reads the settings file again (the name, unless given on the
    // command line).
    void ReloadSettings();
    // SIGUSR1: the tally as the status window shows it, on standard output.
    void PrintTally();

    // What the process ends with once the view has ended the loop.
    int exitCode() const { return exitCode_; }
    Context& context() { return ctx_; }

private:
    void Follow(const RunNews& news);
    void Quit(int code);

    Context ctx_;
    HeadlessView& view_;
    std::optional<std::string> name_;
    int exitCode_ = kHeadlessExitOk;
};

}  // namespace kolt
