#include "app/win32/form1.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <exception>

#include "app/base/failure_text.h"
#include "app/base/contrast_colour.h"
#include "app/commands_offered.h"
#include "app/lifecycle.h"
#include "app/resume.h"
#include "app/run_loop.h"
#include "app/tray_status.h"
#include "app/base/twips.h"
#include "app/base/win32/win32_colour.h"
#include "app/base/win32/win32_event_loop.h"
#include "app/base/win32/message_box.h"
#include "app/base/win32/open_message_box.h"
#include "app/base/win32/resource_ids.h"
#include "app/base/windows/single_instance.h"
#include "app/base/win32/win32_text.h"
#include "app/win32/status_check_box.h"
#include "remarks/system_menu.h"
#include "remarks/win32/system_menu_win32.h"

namespace kolt::win32 {

namespace {

constexpr int kFirstControlId = 1000;
constexpr int kFirstMenuId = 2000;
constexpr UINT kTrayMessage = WM_APP + 1;
constexpr MenuCommand kLastMenuCommand = MenuCommand::History;

// The main window's timer: the end of an icon kept for a notice.
constexpr UINT_PTR kNoticeTimer = 2;
// The system shows a balloon for 30 seconds at most; an icon added only for
// it goes after that even when the shell never reports the balloon's end.
constexpr UINT kNoticeIconMs = 30'000;

// A fixed frame with a title, the system menu and a minimize box: the
// window is never resized by hand, and a maximize snaps back anyway.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;

// Room kept below and right of the furthest control when a frame, title or
// menu bar of today takes more than the design allowed for.
constexpr int kEdgeRoomTwips = 60;

int MenuId(MenuCommand command) { return kFirstMenuId + static_cast<int>(command); }

void AppendItems(HMENU menu, const Menu& source) {
    for (const MenuItem& item : source.items) {
        if (item.command == MenuCommand::Separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            // A checkable item gets its mark when its menu opens (RefreshMenuChecks).
            AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(MenuId(item.command)), Widen(item.caption).c_str());
        }
    }
}

void RegisterClassOnce(HINSTANCE instance, WNDPROC proc, HICON large, HICON small) {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hIcon = large;
    wc.hIconSm = small;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;  // painted in the status colour
    wc.lpszClassName = Form1::kWindowClass;
    registered = RegisterClassExW(&wc) != 0;
}

}  // namespace

Form1::Form1(AppState& state, Services& services, Form1Hooks hooks)
    : ctx_{state, *this, services}, hooks_(std::move(hooks)) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    iconLarge_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(KOLT_IDI_APP), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    iconSmall_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(KOLT_IDI_APP), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    RegisterClassOnce(instance, &Form1::WindowProc, iconLarge_, iconSmall_);
    hwnd_ = CreateWindowExW(kExStyle, kWindowClass, L"", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, nullptr,
                            BuildMenuBar(), instance, this);
    popup_ = BuildPopup();
    controls_.Build(hwnd_, kMainWindowLayout, kFirstControlId);
    SendMessageW(controls_.Get(form1::Ctl::ctlPinged), EM_SETLIMITTEXT, 0, 0);  // beyond the 32 K default
    DrawOnStatusColour(controls_.Get(form1::Ctl::ctlLoggingYN), [this] { return statusColour_; });
    SendMessageW(controls_.Get(form1::Ctl::ctlHumanName), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(Widen(kDefaultName).c_str()));
    tray_ = std::make_unique<TrayIcon>(hwnd_, kTrayMessage, iconSmall_, Widen(kTrayTip));
    const auto loadSmall = [instance](int id) {
        return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    };
    trayIcons_[static_cast<std::size_t>(TrayState::Checking)] = loadSmall(KOLT_IDI_TRAY_CHECKING);
    trayIcons_[static_cast<std::size_t>(TrayState::Answered)] = loadSmall(KOLT_IDI_TRAY_ANSWERED);
    trayIcons_[static_cast<std::size_t>(TrayState::Unanswered)] = loadSmall(KOLT_IDI_TRAY_UNANSWERED);
    wchar_t exe[MAX_PATH] = {};
    const DWORD exeChars = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    startAtLogin_ = MakeStartAtLogin(Narrow(std::wstring_view(exe, exeChars)));
    AddDialogWindow(hwnd_);
    RefreshCaption();
    ApplyOuterSize();
}

Form1::~Form1() {
    RemoveDialogWindow(hwnd_);
    tray_.reset();
    if (Alive()) DestroyWindow(hwnd_);
    if (popup_ != nullptr) DestroyMenu(popup_);
    if (statusBrush_ != nullptr) DeleteObject(statusBrush_);
    if (messageBrush_ != nullptr) DeleteObject(messageBrush_);
    if (iconLarge_ != nullptr) DestroyIcon(iconLarge_);
    if (iconSmall_ != nullptr) DestroyIcon(iconSmall_);
    for (HICON icon : trayIcons_) {
        if (icon != nullptr) DestroyIcon(icon);
    }
}

HMENU Form1::BuildMenuBar() {
    HMENU bar = CreateMenu();
    for (const Menu& menu : kMainMenuBar) {
        HMENU items = CreatePopupMenu();
        AppendItems(items, menu);
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(items), Widen(menu.caption).c_str());
    }
    return bar;
}

HMENU Form1::BuildPopup() {
    HMENU popup = CreatePopupMenu();
    AppendItems(popup, kTrayPopUp);
    return popup;
}

// --- Load, size and place -------------------------------------------------

void Form1::Form_Load() {
    TrimSystemMenu(hwnd_, kMainWindowTrim);
    const auto failure = LoadMainWindow(ctx_, [this] {
        ApplyOuterSize();
        const int dpi = controls_.dpi();
        const RECT screen = ScreenRect();
        const SIZE size = OuterSizePx();
        const Placement at = LoadPlacement(PixelsToTwipsAt(screen.right - screen.left, dpi),
                                           PixelsToTwipsAt(screen.bottom - screen.top, dpi),
                                           PixelsToTwipsAt(size.cx, dpi), PixelsToTwipsAt(size.cy, dpi));
        SetWindowPos(hwnd_, nullptr, screen.left + TwipsToPixelsAt(at.left, dpi),
                     screen.top + TwipsToPixelsAt(at.top, dpi), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
    if (failure) ShowMessageBox(*failure, kAppTitle, mb::kOk);
}

void Form1::Show() {
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
    SetFocus(controls_.Get(form1::Ctl::ctlPinged));
}

void Form1::RememberFocus() {
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(hwnd_, focus)) lastFocus_ = focus;
}

void Form1::RestoreFocus() {
    // The control that had the focus when the window lost it, unless it
    // has been hidden or disabled since (Start during a run); else the
    // first control of the tab order, as at load. A window that holds the
    // focus itself hands no key to a control: the access keys would go
    // nowhere.
    HWND target = lastFocus_;
    if (target == nullptr || !IsWindow(target) || !IsWindowVisible(target) || !IsWindowEnabled(target)) {
        target = controls_.Get(form1::Ctl::ctlPinged);
        if (!IsWindowVisible(target) || !IsWindowEnabled(target)) target = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
    }
    if (target != nullptr) SetFocus(target);
}

SIZE Form1::OuterSizePx() const {
    const int dpi = controls_.dpi();
    const layout::TwipsSize extent = layout::ControlsExtent(kMainWindowLayout);
    const SIZE needed = OuterForClient(extent.width + kEdgeRoomTwips, extent.height + kEdgeRoomTwips, kStyle,
                                       kExStyle, true, dpi);
    return {std::max<LONG>(TwipsToPixelsAt(kMainWindowLayout.width, dpi), needed.cx),
            std::max<LONG>(TwipsToPixelsAt(kMainWindowLayout.height, dpi), needed.cy)};
}

void Form1::ApplyOuterSize() {
    const SIZE size = OuterSizePx();
    SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT Form1::ScreenRect() const {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &info)) return info.rcMonitor;
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void Form1::RefreshCaption() { SetWindowTextW(hwnd_, Widen(CaptionText(ctx_.svc.random)).c_str()); }

// --- MainView -------------------------------------------------------------

void Form1::SetStatusColour(Rgb colour) {
    statusColour_ = colour;
    if (statusBrush_ != nullptr) DeleteObject(statusBrush_);
    statusBrush_ = CreateSolidBrush(ToColorRef(colour));
    if (Alive()) InvalidateRect(hwnd_, nullptr, TRUE);
    for (form1::Ctl c : {form1::Ctl::ctlLoggingYN, form1::Ctl::lblHumanName}) InvalidateRect(controls_.Get(c), nullptr, TRUE);
}

void Form1::RefreshMessageBox() {
    HWND box = controls_.Get(form1::Ctl::ctlPinged);
    if (!IsWindowVisible(hwnd_)) {
        // A hidden box need not lay its text out on every ping of a run
        // that spends its days in the tray; it catches up when shown.
        messageBoxStale_ = true;
        return;
    }
    messageBoxStale_ = false;
    SetWindowTextW(box, Widen(lines_.Joined()).c_str());
}

void Form1::SetMessageText(const std::string& text) {
    lines_.Set(text);
    RefreshMessageBox();
}

void Form1::AppendMessageText(const std::string& text) {
    lines_.Append(text);
    RefreshMessageBox();
}

void Form1::ReplaceLastMessageLine(const std::string& line) {
    lines_.ReplaceLast(line);
    RefreshMessageBox();
}

void Form1::PrependMessageLine(const std::string& line) {
    const std::size_t dropped = lines_.Prepend(line);
    if (!IsWindowVisible(hwnd_) || messageBoxStale_) {
        messageBoxStale_ = true;
        return;
    }
    // Only the new line goes in, and what fell off comes out: the cost does
    // not grow with the text held.
    HWND box = controls_.Get(form1::Ctl::ctlPinged);
    const std::wstring added = Widen(line) + L"\r\n";
    SendMessageW(box, EM_SETSEL, 0, 0);
    SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
    if (dropped > 0) {
        const LRESULT cut = SendMessageW(box, EM_LINEINDEX, MessageLines::kCapacity, 0);
        if (cut > 2) {
            SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(cut - 2), -1);
            SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
        }
    }
    SendMessageW(box, EM_SETSEL, 0, 0);
    SendMessageW(box, EM_SCROLLCARET, 0, 0);  // keep the newest line in view
}

void Form1::SetMessageBackground(std::optional<Rgb> colour) {
    messageBackground_ = colour;
    if (messageBrush_ != nullptr) DeleteObject(messageBrush_);
    messageBrush_ = colour ? CreateSolidBrush(ToColorRef(*colour)) : nullptr;
    InvalidateRect(controls_.Get(form1::Ctl::ctlPinged), nullptr, TRUE);
}

bool Form1::MessageBackgroundIsSystem() const { return !messageBackground_.has_value(); }

std::string Form1::NameText() const {
    HWND box = controls_.Get(form1::Ctl::ctlHumanName);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

void Form1::SetNameText(const std::string& text) { SetWindowTextW(controls_.Get(form1::Ctl::ctlHumanName), Widen(text).c_str()); }

void Form1::HideNameControls() {
    ShowWindow(controls_.Get(form1::Ctl::lblHumanName), SW_HIDE);
    ShowWindow(controls_.Get(form1::Ctl::ctlHumanName), SW_HIDE);
}

bool Form1::LoggingChecked() const {
    return SendMessageW(controls_.Get(form1::Ctl::ctlLoggingYN), BM_GETCHECK, 0, 0) != BST_UNCHECKED;
}

void Form1::LockLoggingChecked() {
    HWND box = controls_.Get(form1::Ctl::ctlLoggingYN);
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    EnableWindow(box, FALSE);
}

void Form1::SetStartEnabled(bool enabled) {
    if (!Alive()) return;
    EnableWindow(controls_.Get(form1::Ctl::btnStart), enabled ? TRUE : FALSE);
    // The menu's Start is the same command: offered exactly when the button is.
    EnableMenuItem(GetMenu(hwnd_), static_cast<UINT>(MenuId(MenuCommand::Start)),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void Form1::FormActivate() {
    if (!Alive()) return;
    RefreshCaption();
    // An icon that carries a notice stays for the balloon's life: under X the
    // activation of the returned window arrives after the notice was put up.
    // The run's icon goes at the loop's next turn, not at once: the end of a
    // run brings the window back and then puts up its notice in the same
    // step, and the notice keeps the icon that is still there. An icon taken
    // down and put straight back up is docked anew, and docking it in an X
    // tray (wine) takes the activation from the window that has just come
    // back: the keys typed next went to the tray, not to the window.
    if (!noticeIconOnly_ && tray_ && tray_->shown() && !iconLeaving_) {
        iconLeaving_ = ctx_.svc.loop.After(0, [this] { RemoveTrayIcon(); });
    }
    ApplyOuterSize();
    const int dpi = controls_.dpi();
    const RECT screen = ScreenRect();
    RECT frame{};
    GetWindowRect(hwnd_, &frame);
    const int left = ActivationLeft(PixelsToTwipsAt(screen.right - screen.left, dpi),
                                    PixelsToTwipsAt(frame.right - frame.left, dpi));
    SetWindowPos(hwnd_, nullptr, screen.left + TwipsToPixelsAt(left, dpi), frame.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form1::ShowMain() {
    if (!Alive()) return;
    ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_RESTORE : SW_SHOW);
    // Shown while already active (it owned the tray popup), the window gets
    // no new activation to hand the focus on.
    if (GetActiveWindow() == hwnd_) RestoreFocus();
}

void Form1::HideToTray() {
    goingToTray_ = true;
    // An icon kept for a notice, or about to go, becomes the run's icon.
    noticeIconOnly_ = false;
    iconLeaving_.reset();
    if (Alive()) KillTimer(hwnd_, kNoticeTimer);
    if (tray_->Add()) {
        ShowWindow(hwnd_, SW_HIDE);
    } else {
        // No notification area to hide in: a minimized window stays in
        // reach of the taskbar instead of vanishing.
        ShowWindow(hwnd_, SW_MINIMIZE);
    }
    goingToTray_ = false;
}

void Form1::RemoveTrayIcon() {
    iconLeaving_.reset();
    if (tray_) tray_->Remove();
    noticeIconOnly_ = false;
    if (Alive()) KillTimer(hwnd_, kNoticeTimer);
}

void Form1::ShowTrayStatus(const TrayStatus& status) {
    if (!tray_) return;
    trayState_ = status.state;
    const HICON icon = trayIcons_[static_cast<std::size_t>(status.state)];
    tray_->SetIcon(icon != nullptr ? icon : iconSmall_);
    tray_->SetTip(Widen(TrayTooltip(status, kTrayTooltipChars)));
}

bool Form1::MainWindowInFront() const {
    return Alive() && IsWindowVisible(hwnd_) && !IsIconic(hwnd_) && GetForegroundWindow() == hwnd_;
}

void Form1::ShowDesktopNotification(const std::string& summary, const std::string& body) {
    if (!tray_ || !Alive()) return;
    // The balloon needs the icon, and the end of a run, bringing the window
    // back, has just sent it on its way. The icon stays, or is put back, for
    // the balloon's life only: changing the order in the run loop would
    // change every front end.
    if (!tray_->shown() || iconLeaving_) {
        iconLeaving_.reset();
        // It shows the state the run ended in (its last ping), not the
        // check that found the connection gone.
        ShowTrayStatus(CurrentTrayStatus(ctx_, false));
        if (!tray_->Add()) return;  // no notification area: the window says it all
        noticeIconOnly_ = true;
    }
    tray_->ShowBalloon(Widen(summary), Widen(body));
    if (noticeIconOnly_) SetTimer(hwnd_, kNoticeTimer, kNoticeIconMs, nullptr);
}

void Form1::EndNoticeIcon() {
    if (noticeIconOnly_) RemoveTrayIcon();
}

void Form1::OnTimer(UINT_PTR id) {
    KillTimer(hwnd_, id);  // it fires once
    if (id == kNoticeTimer) EndNoticeIcon();
}

void Form1::CloseSecondaryWindows() {
    for (std::unique_ptr<SecondaryWindow>* slot : {&about_, &status_}) {
        if (*slot) {
            (*slot)->Close();
            closed_.push_back(std::move(*slot));
        }
    }
}

int Form1::ShowMessageBox(const std::string& text, const std::string& caption, int flags) {
    // Those who ask here only inform (a trapped failure), and may ask in the
    // middle of a run: the box opens and the event loop goes on, rather
    // than a loop of the box's own running the program underneath it.
    const std::uint64_t number = nextNotice_++;
    notices_[number] = OpenMessageBox(ctx_.svc.loop, Alive() ? hwnd_ : nullptr, text, caption, flags,
                                      [this, number](int) { notices_.erase(number); });
    return answer::kOk;
}

PendingPtr Form1::AskMessageBox(const std::string& text, const std::string& caption, int flags,
                                std::function<void(int)> done) {
    return OpenMessageBox(ctx_.svc.loop, Alive() ? hwnd_ : nullptr, text, caption, flags, std::move(done));
}

void Form1::EndProcess() {
    notices_.clear();
    RemoveTrayIcon();
    CloseSecondaryWindows();
    if (history_) {
        history_->Close();
        closed_.push_back(std::move(history_));
    }
    if (Alive()) {
        ShowWindow(hwnd_, SW_HIDE);
        DestroyWindow(hwnd_);  // posts the quit message
    }
    // Also when a loop of the system's (a menu, a message box) has taken
    // the quit message: the event loop ends at its next turn all the same.
    if (hooks_.quit) hooks_.quit();
}

void Form1::PressStartSoon() {
    if (Alive()) PostMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(MenuId(MenuCommand::Start), 0), 0);
}

void Form1::BringToFront() {
    if (!Alive() || ctx_.state.unloading) return;
    ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(hwnd_);
    // A window that was already the active one (it owned the tray popup)
    // gets no new activation, so its effects are brought about here.
    FormActivate();
}

// --- Commands -------------------------------------------------------------

void Form1::ShowSecondary(std::unique_ptr<SecondaryWindow>& slot,
                          const std::function<std::unique_ptr<SecondaryWindow>(HWND)>& make, bool modal) {
    if (!make) return;
    if (slot && !slot->IsOpen()) closed_.push_back(std::move(slot));
    if (!slot) slot = make(hwnd_);
    if (!slot || !slot->IsOpen()) return;
    const HWND window = slot->hwnd();
    if (modal && IsWindowEnabled(hwnd_)) {
        // Modal without a loop of its own: the main window takes no input
        // and the run no step until the window closes.
        EnableWindow(hwnd_, FALSE);
        HoldRun(ctx_);
        slot->SetOnClose([this] {
            if (Alive()) {
                EnableWindow(hwnd_, TRUE);
                // The activation goes back here before the window's absence
                // hands it to some other program.
                if (IsWindowVisible(hwnd_)) SetActiveWindow(hwnd_);
            }
            // The run moves on from the loop, not from inside the closing
            // window's handler.
            ReleaseRunSoon(ctx_, alive_);
        });
    }
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
}

void Form1::RunMenuCommand(MenuCommand command) {
    // A command posted or keyed in before its item was greyed.
    if (!CommandOffered(ctx_.state, command)) return;
    switch (command) {
        case MenuCommand::Start: kolt::btnStart_Click(ctx_); break;
        case MenuCommand::Exit: kolt::btnExit_Click(ctx_); break;
        case MenuCommand::StatusModal: ShowSecondary(status_, hooks_.makeStatusWindow, true); break;
        case MenuCommand::Help: OpenHelp(); break;
        case MenuCommand::About: ShowSecondary(about_, hooks_.makeAboutBox, true); break;
        case MenuCommand::StatusModeless: ShowSecondary(status_, hooks_.makeStatusWindow, false); break;
        case MenuCommand::Restore:
            RemoveTrayIcon();
            ShowMain();
            break;
        case MenuCommand::EndNow: Form_Unload(ctx_); break;
        case MenuCommand::Separator: break;
        case MenuCommand::StartAtLogin: ToggleStartAtLogin(); break;
        case MenuCommand::ResumeWhenBack: SetResumeWhenBack(ctx_, !ctx_.state.resumeWhenBack); break;
        case MenuCommand::History: ShowSecondary(history_, hooks_.makeHistoryWindow, false); break;
    }
}

void Form1::ToggleStartAtLogin() {
    if (!startAtLogin_) return;
    if (const auto failure = ChangeStartAtLogin(*startAtLogin_, !startAtLogin_->IsOn())) {
        ShowMessageBox(*failure, kAppTitle, mb::kOk | mb::kIconExclamation);
    }
}

void Form1::RefreshOffered(HMENU menu) {
    for (int id = kFirstMenuId; id <= MenuId(kLastMenuCommand); ++id) {
        const auto command = static_cast<MenuCommand>(id - kFirstMenuId);
        if (GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND) == static_cast<UINT>(-1)) continue;
        EnableMenuItem(menu, static_cast<UINT>(id),
                       MF_BYCOMMAND | (CommandOffered(ctx_.state, command) ? MF_ENABLED : MF_GRAYED));
    }
}

void Form1::RefreshMenuChecks(HMENU menu) {
    // The Run key may be changed outside the program: look each time. The
    // Resume mark is the option the program acts on, which is what the
    // settings key held at load and every click since has written.
    const auto mark = [menu](MenuCommand command, bool on) {
        CheckMenuItem(menu, static_cast<UINT>(MenuId(command)), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    };
    if (GetMenuState(menu, static_cast<UINT>(MenuId(MenuCommand::StartAtLogin)), MF_BYCOMMAND) != static_cast<UINT>(-1))
        mark(MenuCommand::StartAtLogin, startAtLogin_ && startAtLogin_->IsOn());
    mark(MenuCommand::ResumeWhenBack, ctx_.state.resumeWhenBack);
}

void Form1::OnCommand(int id, int notification) {
    if (id >= kFirstMenuId && id <= MenuId(kLastMenuCommand)) {
        RunMenuCommand(static_cast<MenuCommand>(id - kFirstMenuId));
        return;
    }
    if (notification != BN_CLICKED) return;
    if (id == controls_.IdOf(form1::Ctl::btnStart)) kolt::btnStart_Click(ctx_);
    if (id == controls_.IdOf(form1::Ctl::btnExit)) kolt::btnExit_Click(ctx_);
}

void Form1::OpenHelp() {
    wchar_t exe[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring page(exe, n);
    page = page.substr(0, page.find_last_of(L"\\/") + 1) + Widen(kHelpPageName);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(hwnd_, nullptr, page.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32) {
        ShowMessageBox("The help page " + std::string(kHelpPageName) + " could not be opened.", kAppTitle,
                       mb::kOk | mb::kIconInformation);
    }
}

void Form1::ShowTrayPopup() {
    POINT at{};
    GetCursorPos(&at);
    // The popup closes when the user clicks elsewhere only if our window
    // is the foreground one, even while hidden.
    SetForegroundWindow(hwnd_);
    TrackPopupMenuEx(popup_, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, hwnd_, nullptr);
    PostMessageW(hwnd_, WM_NULL, 0, 0);
}

// --- Window events --------------------------------------------------------

void Form1::Form_Resize(WPARAM kind) {
    if (kind != SIZE_MINIMIZED && kind != SIZE_MAXIMIZED) return;
    if (goingToTray_) return;
    if (!MainWindowResized(ctx_)) return;
    RefreshCaption();
    // Snap back once the system has finished its own change.
    PostMessageW(hwnd_, WM_SYSCOMMAND, SC_RESTORE, 0);
}

LRESULT CALLBACK Form1::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<Form1*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
    return self->Handle(msg, wParam, lParam);
}

LRESULT Form1::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = hwnd_;  // gone from the member once WM_NCDESTROY has come
    if (msg == SingleInstance::ComeForwardMessage()) {
        BringToFront();
        return 0;
    }
    if (msg == TrayIcon::TaskbarCreatedMessage()) {
        tray_->Restore();
        return 0;
    }
    switch (msg) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case kTrayMessage:
            // The icon exists only while the window is hidden; a right press
            // opens the popup, every other mouse message does nothing.
            if (LOWORD(lParam) == WM_RBUTTONDOWN) ShowTrayPopup();
            // An icon put up only for a notice goes with its balloon.
            if (LOWORD(lParam) == NIN_BALLOONHIDE || LOWORD(lParam) == NIN_BALLOONTIMEOUT ||
                LOWORD(lParam) == NIN_BALLOONUSERCLICK)
                EndNoticeIcon();
            return 0;
        case WM_INITMENUPOPUP:
            RefreshOffered(reinterpret_cast<HMENU>(wParam));
            RefreshMenuChecks(reinterpret_cast<HMENU>(wParam));
            break;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                RememberFocus();
                break;
            }
            // A hidden window is made active only to own the tray popup; that
            // is no return of the window and must not take the icon away.
            if (IsWindowVisible(hwnd) && !ctx_.state.unloading) FormActivate();
            if (Alive() && IsWindowVisible(hwnd_) && !IsIconic(hwnd_)) {
                RestoreFocus();
                return 0;
            }
            break;
        case WM_SETFOCUS:
            if (IsWindowVisible(hwnd_) && !IsIconic(hwnd_)) RestoreFocus();
            return 0;
        case WM_SIZE:
            Form_Resize(wParam);
            break;
        case WM_SHOWWINDOW:
            if (wParam != FALSE && messageBoxStale_) {
                messageBoxStale_ = false;
                SetWindowTextW(controls_.Get(form1::Ctl::ctlPinged), Widen(lines_.Joined()).c_str());
            }
            break;
        case WM_PAINT: {
            ctx_.state.windowNormal = !IsIconic(hwnd_) && !IsZoomed(hwnd_);
            PAINTSTRUCT ps;
            BeginPaint(hwnd_, &ps);
            EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(hwnd_, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client,
                     statusBrush_ != nullptr ? statusBrush_ : GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        case WM_CTLCOLORSTATIC: {
            const HWND control = reinterpret_cast<HWND>(lParam);
            HDC dc = reinterpret_cast<HDC>(wParam);
            // The read-only message box asks here too.
            if (control == controls_.Get(form1::Ctl::ctlPinged)) {
                if (!messageBackground_) {
                    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
                }
                SetBkColor(dc, ToColorRef(*messageBackground_));
                return reinterpret_cast<LRESULT>(messageBrush_);
            }
            const layout::Control* entry = controls_.ControlOf(control);
            if (entry != nullptr && entry->statusColoured && statusBrush_ != nullptr) {
                SetBkColor(dc, ToColorRef(statusColour_));
                SetTextColor(dc, ToColorRef(TextOn(statusColour_)));
                return reinterpret_cast<LRESULT>(statusBrush_);
            }
            break;
        }
        case WM_DPICHANGED: {
            controls_.Rescale(HIWORD(wParam));
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            ApplyOuterSize();
            return 0;
        }
        case WM_CLOSE:
            // The frame offers no Close; one that comes anyway (Alt+F4, the
            // task manager) ends the program like the tray's Exit.
            Form_Unload(ctx_);
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            if (wParam != FALSE) Form_Unload(ctx_);
            return 0;
        case WM_DESTROY:
            RemoveDialogWindow(hwnd_);
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            hwnd_ = nullptr;
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace kolt::win32
