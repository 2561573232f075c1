// The main window: the message box, Start and Exit, the logging box and the
// name box, the menus and the tray icon.
//
// Names: the window, its controls and its handlers keep the program's
// classic control names so the logic, the tests and the other front end
// speak of the same things: Form1; ctlPinged (message box), ctlHumanName,
// lblHumanName, ctlLoggingYN; btnStart, btnExit; mnuStatus, mnuabout and the
// tray popup's mnupopstatus, mnupoprestore, mnupopend. A handler is the
// control's name and the event joined by an underscore (btnStart_Click,
// Form_Load); everything else uses ordinary C++ names.
//
// Window and logic: Form1::btnStart_Click and Form1::btnExit_Click are only
// the Qt slots; each hands the window's Context to the logic's free
// function of the same name (kolt::btnStart_Click in app/run_loop.h,
// kolt::btnExit_Click in app/lifecycle.h), which does the work through the
// MainView interface this class implements. Message boxes go through
// app/qt/message_box.h, the help page through app/qt/help_page.h.
#pragma once

#include <QMainWindow>
#include <QIcon>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/base/context.h"
#include "app/lifecycle.h"
#include "app/main_window_layout.h"
#include "app/qt/frame_placement.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSystemTrayIcon;

namespace kolt {

class DesktopNotifier;
class PingedBox;
class StartAtLogin;
struct LaunchTokens;

// What the window needs from outside that tests replace.
struct Form1Hooks {
    std::function<void()> endProcess;   // default: leave every event loop
    std::function<void()> openHelp;     // default: the help page in the desktop's viewer
    std::function<QDialog*(QWidget* parent)> makeStatusWindow;  // may stay empty
    std::function<QDialog*(QWidget* parent)> makeAboutBox;      // may stay empty
    // A window of its own (no parent): it stays open through runs.
    std::function<QDialog*(QWidget* parent)> makeHistoryWindow;  // may stay empty
    bool useTray = true;  // false: behave as on a desktop without a tray
    // Default: everywhere but on Wayland (see app/qt/tray_menu_request.h).
    std::function<bool()> canPopUpWithoutWindow;
    // Default: the system's own (autostart entry, Run key) for this program.
    std::function<std::unique_ptr<StartAtLogin>()> makeStartAtLogin;
    // Default: the desktop's notification service.
    std::function<std::unique_ptr<DesktopNotifier>(QSystemTrayIcon* tray)> makeNotifier;
};

class Form1 : public QMainWindow, public MainView {
    Q_OBJECT
public:
    Form1(AppState& state, Services& services, Form1Hooks hooks = {}, QWidget* parent = nullptr);
    ~Form1() override;

    Context& context() { return ctx_; }

    // The load step: trims the frame, loads the name, places the window.
    void Form_Load();

    // MainView
    void SetStatusColour(Rgb colour) override;
    void SetMessageText(const std::string& text) override;
    void AppendMessageText(const std::string& text) override;
    void PrependMessageLine(const std::string& line) override;
    void ReplaceLastMessageLine(const std::string& line) override;
    void SetMessageBackground(std::optional<Rgb> colour) override;
    bool MessageBackgroundIsSystem() const override;
    std::string NameText() const override;
    void SetNameText(const std::string& text) override;
    void HideNameControls() override;
    bool LoggingChecked() const override;
    void LockLoggingChecked() override;
    void SetStartEnabled(bool enabled) override;
    void FormActivate() override;
    void ShowMain() override;
    void HideToTray() override;
    void RemoveTrayIcon() override;
    void CloseSecondaryWindows() override;
    // Opens the box and answers OK at once (see form1.cpp).
    int ShowMessageBox(const std::string& text, const std::string& caption, int flags) override;
    PendingPtr AskMessageBox(const std::string& text, const std::string& caption, int flags,
                             std::function<void(int)> done) override;
    void EndProcess() override;
    void ShowTrayStatus(const TrayStatus& status) override;
    bool MainWindowInFront() const override;
    void ShowDesktopNotification(const std::string& summary, const std::string& body) override;

    // For tests and the single-instance channel.
    std::string MessageText() const;
    Rgb StatusColour() const { return statusColour_; }
    QMenu* TrayMenu() const { return popup_; }
    QSystemTrayIcon* TrayIcon() const { return tray_; }
    bool ResumeCheckScheduled() const { return ctx_.state.resumeTimer != nullptr; }
    // `launch`: what a later copy's launcher gave it, to take the focus with.
    void BringToFront(const LaunchTokens& launch);
    // Once the process is ending the window stays hidden, whoever asks.
    void setVisible(bool visible) override;

public slots:
    void btnStart_Click();
    void btnExit_Click();
    void mnuStatus_Click();       // modal, from the menu bar
    void mnupopstatus_Click();    // modeless, from the tray
    void mnupoprestore_Click();
    void mnupopend_Click();
    void mnuabout_Click();
    void mnuHistory_Click();      // not modal, from the File menu and the tray
    void mnuStartAtLogin_Click(bool checked);
    void mnuResumeWhenBack_Click(bool checked);
    void OpenHelp();

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void AddMenuItems(QMenu* menu, const Menu& source);
    // Each item enabled exactly when the logic offers its command.
    void RefreshOffered();
    void RefreshCaption();
    // The caption as this window's frame shows it, whoever draws the frame;
    // set again only when that changed (or the caption did).
    void FitCaptionToFrame(bool captionChanged = false);
    void Form_Resize();
    void SetOuterSize(int widthPx, int heightPx);
    QRect ScreenRect() const;
    void RefreshStartAtLoginMark();
    void ShowSecondary(QPointer<QDialog>& slot, const std::function<QDialog*(QWidget*)>& make, bool modal);
    // A window opened from the menu bar holds the run until it closes.
    void HoldRunWhileOpen(QDialog* dialog);
    void ShowNotice(const std::string& text, int flags);
    // Out of the minimized state; on Wayland, where no program can restore
    // a window it minimized, by showing it afresh.
    void Unminimize();
    // Once this window is back in front after Restore, the status window
    // left open from the tray comes up above it.
    void RaiseStatusOnceActive();

    Context ctx_;
    // Lives as long as the window: a release posted when a secondary window
    // closed does nothing once the window has gone.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    Form1Hooks hooks_;
    Rgb statusColour_{};
    bool goingToTray_ = false;
    bool ended_ = false;  // EndProcess was called
    bool statusAfterRestore_ = false;  // raise the status window at the next activation
    // Wayland: a minimize was asked for (Qt's frame, the program); the
    // compositor never tells whether it happened, nor Qt's state shows it.
    bool minimizeAsked_ = false;
    std::string caption_;  // as drawn, before the frame has its say
    FrameDrawer captionFrame_ = FrameDrawer::WindowManager;  // whose frame the title was set for

    PingedBox* ctlPinged_ = nullptr;
    QPushButton* btnStart_ = nullptr;
    QPushButton* btnExit_ = nullptr;
    QCheckBox* ctlLoggingYN_ = nullptr;
    QLabel* lblHumanName_ = nullptr;
    QLineEdit* ctlHumanName_ = nullptr;
    QAction* mnustart_ = nullptr;
    QMenu* popup_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    QAction* mnuStartAtLogin_ = nullptr;
    QAction* mnuResumeWhenBack_ = nullptr;
    std::vector<std::pair<QAction*, MenuCommand>> commands_;  // every item of every menu
    PendingPtr notice_;  // a message box of the window's own, while open
    FramePlacement placement_{*this, [this] { return ScreenRect(); }};
    std::array<QIcon, 4> trayIcons_;  // by TrayState, made once: the icon changes with every ping
    std::optional<TrayState> shownTrayState_;  // none until a status is first shown
    std::unique_ptr<StartAtLogin> startAtLogin_;
    std::unique_ptr<DesktopNotifier> notifier_;
    QPointer<QDialog> status_;
    QPointer<QDialog> about_;
    QPointer<QDialog> history_;
};

}  // namespace kolt
