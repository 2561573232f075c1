// The main window of the program without windows: what the message box
// would show goes to standard output, a line at a time, oldest first; the
// desktop notifications and the message boxes go to standard error, one
// line each.
// Everything else a window does (colours, the tray, the name box) has no
// place here and is kept only as far as the logic reads it back.
#pragma once

#include <functional>
#include <string>

#include "app/base/event_loop.h"
#include "app/base/main_view.h"
#include "app/headless/headless_text.h"

namespace kolt {

// Where the view's lines go, one whole line (without its end) a call; each
// goes on to a pipe or a journal at once, never holding the caller. (No C++ stream here: on Windows
// the streams would bring their locale machinery into every start of the
// program with windows, which shares this code.)
using LineOut = std::function<void(const std::string& line)>;

class HeadlessView final : public MainView {
public:
    // `out` is standard output, `err` standard error: each must hand a line
    // on without waiting for the reader (linux/line_writer.h; a test's
    // string stream through stream_lines.h). Every line goes out without
    // control characters. `endProcess` stops the event loop.
    HeadlessView(EventLoop& loop, LineOut out, LineOut err, bool logging, std::function<void()> endProcess);
    ~HeadlessView() override;

    // The message box. A block that is set and appended to is written once
    // the loop's current step is over, so a line and what is added to it in
    // the same step come out as one line. While the connection is being
    // checked (the checking colour is on), a line set on its own ("Are you
    // connected to the internet?") stays held until its answer is added, so
    // both come out on one line. A prepended line is the newest: it goes
    // out at once, after anything held.
    void SetMessageText(const std::string& text) override;
    void AppendMessageText(const std::string& text) override;
    void PrependMessageLine(const std::string& line) override;
    // A stream cannot take a line back: the replacement goes out as a line
    // of its own.
    void ReplaceLastMessageLine(const std::string& line) override { PrependMessageLine(line); }
    void SetMessageBackground(std::optional<Rgb>) override {}
    bool MessageBackgroundIsSystem() const override { return true; }

    std::string NameText() const override { return name_; }
    void SetNameText(const std::string& text) override { name_ = text; }
    void HideNameControls() override {}
    bool LoggingChecked() const override { return logging_; }
    void LockLoggingChecked() override {}
    void SetStartEnabled(bool) override {}
    void SetStatusColour(Rgb colour) override;

    void FormActivate() override {}
    void ShowMain() override {}
    void HideToTray() override {}
    void RemoveTrayIcon() override {}
    void CloseSecondaryWindows() override {}

    // Written to standard error; answers as a user taking the default would.
    int ShowMessageBox(const std::string& text, const std::string& caption, int flags) override;
    // No user to ask: written at once, answered from the loop.
    PendingPtr AskMessageBox(const std::string& text, const std::string& caption, int flags,
                             std::function<void(int)> done) override;

    // Writes what is still held, then ends the loop.
    void EndProcess() override;

    // Nobody looks at a window: every notification is written (standard
    // error).
    bool MainWindowInFront() const override { return false; }
    void ShowDesktopNotification(const std::string& summary, const std::string& body) override;
    // A trouble with the settings file or the log: standard error too. A
    // trouble that repeats what a box has just said (no right to ping: the
    // box, then the fix kept in view) is not said twice.
    void ShowTrouble(const std::string& text) override;

    // A line of the program's own on standard output (when the next check
    // comes, the tally), after what the box still holds.
    void WriteLine(const std::string& line);
    // A line of the program's own on standard error.
    void WriteError(const std::string& line);

    // Writes the held block, also a line still waiting for its answer.
    void Flush();

private:
    void Changed();
    void StepOver();
    void Put(const std::string& line);

    EventLoop& loop_;
    LineOut out_;
    LineOut err_;
    bool logging_;
    std::function<void()> endProcess_;
    std::string name_;
    std::string lastBoxText_;  // of the latest box, as one line

    // The block set last, from its first line not yet written.
    std::string held_;
    // Whether the block is one line as it was set, nothing added yet.
    bool setAlone_ = false;
    bool checking_ = false;  // the connection check is under way
    PendingPtr flushSoon_;
};

}  // namespace kolt
