// What the logic asks of the main window. Each front end implements it (the
// Qt window, the Win32 window); the tests implement it with a recording fake.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/base/app_state.h"
#include "app/base/pending.h"

namespace kolt {

// Message box flags with the values of the Win32 MessageBox flags (MB_OK,
// MB_ICONHAND, MB_DEFBUTTON2, ...), so the Win32 front end hands them on
// unchanged and the Qt one translates them in one place
// (app/qt/message_box.cpp): buttons in the low nibble, icon in the next,
// default button above. The answers are the Win32 IDOK... codes likewise.
namespace mb {
inline constexpr int kOk = 0;
inline constexpr int kOkCancel = 1;
inline constexpr int kYesNoCancel = 3;
inline constexpr int kYesNo = 4;
inline constexpr int kIconHand = 16;
inline constexpr int kIconQuestion = 32;
inline constexpr int kIconExclamation = 48;
inline constexpr int kIconInformation = 64;
inline constexpr int kDefButton2 = 256;
inline constexpr int kSystemModal = 4096;
}  // namespace mb

// The answer of a message box.
namespace answer {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kYes = 6;
inline constexpr int kNo = 7;
}  // namespace answer

// What the tray icon shows while a run is in the tray: the same icon shape,
// the state by colour or badge.
enum class TrayState {
    Pinging,     // no ping answered or missed yet in this run
    Checking,    // the connection check is asking a web site (the navy phase)
    Answered,    // the last ping was answered
    Unanswered,  // the last ping got no answer
};

// The tray icon's state and the pieces of its tooltip (see TrayTooltip).
struct TrayStatus {
    TrayState state = TrayState::Pinging;
    bool hasLastPing = false;
    std::string lastTime;     // "hh:mm:ss" with the locale's separator
    std::string lastAddress;
    std::string lastRemark;
    std::int32_t pings = 0;   // since Start
};

class MainView {
public:
    virtual ~MainView() = default;

    // The status colour: window, logging box and name label together.
    virtual void SetStatusColour(Rgb colour) = 0;

    // The message box (ctlPinged). Lines are separated by CR LF.
    virtual void SetMessageText(const std::string& text) = 0;
    virtual void AppendMessageText(const std::string& text) = 0;
    // Puts a line on top of what is shown. The box keeps a bounded number of
    // the newest lines, and the cost of a call does not grow with the text.
    virtual void PrependMessageLine(const std::string& line) = 0;
    // Puts `line` in place of the bottom line (a line that no longer holds).
    virtual void ReplaceLastMessageLine(const std::string& line) = 0;
    // No colour: the system's window background.
    virtual void SetMessageBackground(std::optional<Rgb> colour) = 0;
    virtual bool MessageBackgroundIsSystem() const = 0;

    // The name box, its label, the logging box and the Start button.
    virtual std::string NameText() const = 0;
    virtual void SetNameText(const std::string& text) = 0;
    virtual void HideNameControls() = 0;
    virtual bool LoggingChecked() const = 0;
    virtual void LockLoggingChecked() = 0;  // checked, and disabled for good
    virtual void SetStartEnabled(bool enabled) = 0;

    // Window life: activation (fresh caption, tray icon gone, size and place
    // restored), showing, and the trip to the tray (hide and add the icon;
    // where no tray exists the window stays reachable).
    virtual void FormActivate() = 0;
    virtual void ShowMain() = 0;
    virtual void HideToTray() = 0;
    virtual void RemoveTrayIcon() = 0;
    // Closes the About box and the status window if they are open.
    virtual void CloseSecondaryWindows() = 0;

    // Tells the user something in a message box and goes on. The window
    // front ends open the box over the main window (which takes no input
    // until it is closed) and return at once with answer::kOk, whatever will
    // be pressed: the one event loop serves the box and nothing waits for
    // it; the program without windows writes it to standard error. For what
    // only informs (a trapped failure, also in the middle of a run).
    virtual int ShowMessageBox(const std::string& text, const std::string& caption, int flags) = 0;
    // A box whose answer (see `answer`) matters: `done` gets it from the
    // event loop; the run awaits it there instead of holding the loop in a
    // call. Destroying the returned Pending closes the box unanswered. A
    // view that answers in the call (the tests' fake) keeps this default,
    // which hands ShowMessageBox's answer on at once.
    virtual PendingPtr AskMessageBox(const std::string& text, const std::string& caption, int flags,
                                     std::function<void(int)> done) {
        done(ShowMessageBox(text, caption, flags));
        return nullptr;
    }

    // Ends the process: the event loop stops, no window remains.
    virtual void EndProcess() = 0;

    // --- Keeping the user informed. A front end that lacks one of these
    // keeps the default, which does nothing; the program then behaves as
    // it did before these existed.

    // The tray icon's state and tooltip; called whenever they change, also
    // while the icon is not shown (the next trip to the tray shows them).
    virtual void ShowTrayStatus(const TrayStatus& /*status*/) {}
    // True while the main window is shown and is the active window: the
    // user sees it, so no desktop notification is needed.
    virtual bool MainWindowInFront() const { return false; }
    // A notification on the desktop (Linux: the notification service;
    // Windows: the tray balloon); nothing when the desktop offers none.
    virtual void ShowDesktopNotification(const std::string& /*summary*/, const std::string& /*body*/) {}
    // A trouble the user must hear of (see app/troubles.h), said once: a
    // window puts it on top of the message box.
    virtual void ShowTrouble(const std::string& text) { PrependMessageLine(text); }
};

}  // namespace kolt
