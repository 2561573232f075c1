// The main window on Windows: the message box, Start and Exit, the logging
// box and the name box, the menu bar, the tray icon and its popup, built
// from the main window's layout table.
#pragma once

#include "app/base/win32/windows_api.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/base/context.h"
#include "app/base/windows/single_instance.h"
#include "app/main_window_layout.h"
#include "app/message_lines.h"
#include "app/start_at_login.h"
#include "app/base/win32/secondary_window.h"
#include "app/win32/tray_icon.h"
#include "app/base/win32/win32_layout.h"

namespace kolt::win32 {

struct Form1Hooks {
    std::function<std::unique_ptr<SecondaryWindow>(HWND owner)> makeStatusWindow;
    std::function<std::unique_ptr<SecondaryWindow>(HWND owner)> makeAboutBox;
    // A window of its own: it stays open through runs and trips to the tray.
    std::function<std::unique_ptr<SecondaryWindow>(HWND owner)> makeHistoryWindow;
    // Stops the event loop: the process ends once it returns.
    std::function<void()> quit;
};

class Form1 final : public MainView {
public:
    static constexpr const wchar_t* kWindowClass = SingleInstance::kMainWindowClass;

    Form1(AppState& state, Services& services, Form1Hooks hooks);
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;
    ~Form1() override;

    Context& context() { return ctx_; }
    HWND hwnd() const { return hwnd_; }

    // The load step: trims the system menu, loads the name, places the
    // window in the lower right corner. Then shows it.
    void Form_Load();
    void Show();

    // The help page in the desktop's viewer.
    void OpenHelp();
    // A later copy asked for the window.
    void BringToFront();
    // --start: Start is pressed once the message loop runs, as by the user.
    void PressStartSoon();

    // Frees the secondary windows closed meanwhile. Called from the
    // outermost message loop only, where none of their handlers can still
    // be running below.
    void DropClosedWindows() { closed_.clear(); }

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

    // For tests and screenshots.
    std::string MessageText() const { return lines_.Joined(); }
    Rgb StatusColour() const { return statusColour_; }
    const BuiltWindow& controls() const { return controls_; }
    TrayState ShownTrayState() const { return trayState_; }
    bool TrayIconShown() const { return tray_ && tray_->shown(); }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnCommand(int id, int notification);
    void RunMenuCommand(MenuCommand command);
    void ShowTrayPopup();
    // Each item enabled exactly when the logic offers its command.
    void RefreshOffered(HMENU menu);
    void RefreshMenuChecks(HMENU menu);
    void ToggleStartAtLogin();
    void OnTimer(UINT_PTR id);
    void EndNoticeIcon();
    void Form_Resize(WPARAM kind);
    void RefreshCaption();
    void ApplyOuterSize();
    SIZE OuterSizePx() const;
    RECT ScreenRect() const;
    void RefreshMessageBox();
    // The keyboard focus leaves with the activation and comes back with it.
    void RememberFocus();
    void RestoreFocus();
    void ShowSecondary(std::unique_ptr<SecondaryWindow>& slot,
                       const std::function<std::unique_ptr<SecondaryWindow>(HWND)>& make, bool modal);
    HMENU BuildMenuBar();
    HMENU BuildPopup();
    bool Alive() const { return hwnd_ != nullptr && IsWindow(hwnd_); }

    Context ctx_;
    // Lives as long as the window: a release posted when a secondary window
    // closed does nothing once the window has gone.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    Form1Hooks hooks_;
    HWND hwnd_ = nullptr;
    BuiltWindow controls_;
    HMENU popup_ = nullptr;
    HICON iconLarge_ = nullptr;
    HICON iconSmall_ = nullptr;
    std::unique_ptr<TrayIcon> tray_;
    // The state icons, by TrayState; the pinging state is the program's icon.
    std::array<HICON, 4> trayIcons_{};
    // The icon was added only to carry a desktop notice while the window is
    // out; it goes when the balloon does.
    bool noticeIconOnly_ = false;
    // The run's icon, once the window has come back, until it goes at the
    // loop's next turn (a notice may keep it meanwhile).
    PendingPtr iconLeaving_;
    TrayState trayState_ = TrayState::Pinging;
    std::unique_ptr<StartAtLogin> startAtLogin_;
    MessageLines lines_;
    bool messageBoxStale_ = false;
    Rgb statusColour_{};
    HBRUSH statusBrush_ = nullptr;
    std::optional<Rgb> messageBackground_;
    HBRUSH messageBrush_ = nullptr;
    bool goingToTray_ = false;
    HWND lastFocus_ = nullptr;
    std::unique_ptr<SecondaryWindow> status_;
    std::unique_ptr<SecondaryWindow> about_;
    std::unique_ptr<SecondaryWindow> history_;
    // Closed windows whose objects may still be on the stack below us.
    std::vector<std::unique_ptr<SecondaryWindow>> closed_;
    // Boxes that only inform, open until answered, by number.
    std::map<std::uint64_t, PendingPtr> notices_;
    std::uint64_t nextNotice_ = 0;
};

}  // namespace kolt::win32
