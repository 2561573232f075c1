/*
 * Builds a message box as an ordinary popup window that the shared event loop serves, so opening
 * it returns at once. OpenMessageBox makes a Box, whose constructor picks the buttons, the default
 * and the Esc answer from the flags; Open then measures text and buttons, lays out and centres the
 * window, disables the owner and shows it. Clicks, Enter, Esc and Close reach Handle through
 * WindowProc, and AnswerLater hides the box and schedules the done callback on the loop.
 * Destroying the returned Pending re-enables the owner and destroys the window, answered or not.
 */
#include "app/base/win32/open_message_box.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/base/main_view.h"
#include "app/base/win32/win32_event_loop.h"
#include "app/base/win32/win32_layout.h"
#include "app/base/win32/win32_text.h"

namespace kolt::win32 {

namespace {

constexpr wchar_t kBoxClass[] = L"KoltRuduzoMessageBox";
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// WS_EX_CONTROLPARENT lets the dialog-key handling step through the child buttons with Tab.
constexpr DWORD kBoxExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
// Child id of the text label, kept apart from the buttons' ids, which are the system's IDOK, IDYES
// and the like.
constexpr int kBoxTextId = 100;

// One button: the child id that WM_COMMAND carries, the answer:: code it gives, and its caption,
// where an ampersand marks the Alt access key.
struct BoxButton {
    int id;
    int answer;
    const wchar_t* caption;
};

// Buttons in display order, left to right; the low four bits choose the set, and an unlisted value
// gives OK alone.
std::vector<BoxButton> ButtonsFor(int flags) {
    switch (flags & 0x0F) {
        case mb::kOkCancel: return {{IDOK, answer::kOk, L"OK"}, {IDCANCEL, answer::kCancel, L"Cancel"}};
        case mb::kYesNoCancel:
            return {{IDYES, answer::kYes, L"&Yes"}, {IDNO, answer::kNo, L"&No"}, {IDCANCEL, answer::kCancel, L"Cancel"}};
        case mb::kYesNo: return {{IDYES, answer::kYes, L"&Yes"}, {IDNO, answer::kNo, L"&No"}};
        default: return {{IDOK, answer::kOk, L"OK"}};
    }
}

// The system's icon for the flags (the values of IDI_HAND and its kin).
LPCWSTR IconFor(int flags) {
    // Unlisted icon bits give nullptr, which Open takes as no icon, leaving the text at the left
    // margin.
    switch (flags & 0xF0) {
        case mb::kIconHand: return MAKEINTRESOURCEW(32513);
        case mb::kIconQuestion: return MAKEINTRESOURCEW(32514);
        case mb::kIconExclamation: return MAKEINTRESOURCEW(32515);
        case mb::kIconInformation: return MAKEINTRESOURCEW(32516);
        default: return nullptr;
    }
}

// Scales a length given at 96 dpi to the box's dpi, with rounding: at 144 dpi, 12 becomes 18.
int BoxPx(int pixelsAt96, int dpi) { return MulDiv(pixelsAt96, dpi, 96); }

// The Pending handed to the caller is this object itself, so the caller's handle owns the box
// window for its whole life.
class Box final : public Pending {
public:
    Box(EventLoop& loop, HWND owner, int flags, std::function<void(int)> done)
        : loop_(loop), owner_(owner), buttons_(ButtonsFor(flags)), done_(std::move(done)) {
        // The second button is the default only when kDefButton2 is set and a second button
        // exists; with OK alone the flag is ignored.
        defaultIndex_ = (flags & mb::kDefButton2) != 0 && buttons_.size() > 1 ? 1 : 0;
        // Esc and the frame's Close answer Cancel where there is one, and OK
        // where OK is all there is; a Yes or No must be chosen.
        for (const BoxButton& b : buttons_) {
            // With Yes, No, Cancel this gives kCancel; with Yes, No it stays 0, so Esc and Close
            // do nothing.
            if (b.id == IDCANCEL) escapeAnswer_ = b.answer;
        }
        // A single button is always OK, so Esc answers OK; with OK, Cancel the loop above has
        // already chosen Cancel.
        if (buttons_.size() == 1) escapeAnswer_ = buttons_[0].answer;
    }

    // Also runs when the caller drops an unanswered box. USERDATA is cleared before DestroyWindow
    // so the messages sent during destruction go to DefWindowProc and never reach a Box being
    // destroyed.
    ~Box() override {
        GiveOwnerBack();
        if (hwnd_ != nullptr) {
            SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
            RemoveDialogWindow(hwnd_);
            DestroyWindow(hwnd_);
        }
    }

    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    void Open(const std::wstring& text, const std::wstring& caption, LPCWSTR iconName);

    // The answer goes from the loop, once this handler is off the stack:
    // the run it resumes may drop the box at once.
    void AnswerLater(int answer) {
        // Once an answer is scheduled, further clicks, Esc or Close are ignored.
        if (answering_) return;
        GiveOwnerBack();
        if (hwnd_ != nullptr) ShowWindow(hwnd_, SW_HIDE);
        // A delay of 0 still goes through the loop, so done runs on a later turn, outside this
        // handler; holding the Pending in answering_ ties the scheduled answer to this box's
        // lifetime.
        answering_ = loop_.After(0, [this, answer] {
            // Moved into a local first because done may destroy this Box, and done_ with it, while
            // it runs.
            const std::function<void(int)> done = std::move(done_);
            done(answer);  // may destroy this box: nothing of it is touched after
        });
    }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

    void GiveOwnerBack() {
        // Before the box goes, so that the activation comes back here and
        // not to some other program.
        if (ownerDisabled_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
        // ownerDisabled_ is set only when Open disabled the owner itself, so an owner disabled by
        // something else stays so; clearing it makes the destructor's second call do nothing.
        ownerDisabled_ = false;
    }

    EventLoop& loop_;
    HWND owner_;
    std::vector<BoxButton> buttons_;
    // Index into buttons_ of the default button, used for focus, for DM_GETDEFID and for the
    // answer when the window cannot be created.
    std::size_t defaultIndex_ = 0;
    int escapeAnswer_ = 0;  // 0: none
    std::function<void(int)> done_;
    HWND hwnd_ = nullptr;
    bool ownerDisabled_ = false;
    // Loaded with LR_SHARED, so the system keeps it and the box never destroys it.
    HICON icon_ = nullptr;
    POINT iconAt_{};
    // Icon edge in pixels; 0 when no icon is shown, which also drops the icon's column from the
    // layout.
    int iconSize_ = 0;
    // Holds the font given to the label and buttons through WM_SETFONT, which does not take
    // ownership, so it must live as long as the box.
    FontCache fonts_;
    PendingPtr answering_;
};

// Registers the class on first use; when GetClassInfoExW finds it, an earlier box already did.
void RegisterBoxClass(WNDPROC proc) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), kBoxClass, &existing)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kBoxClass;
    RegisterClassExW(&wc);
}

void Box::Open(const std::wstring& text, const std::wstring& caption, LPCWSTR iconName) {
    RegisterBoxClass(&Box::WindowProc);
    // A minimised or hidden owner counts as not shown: the box then goes topmost and centres on
    // the work area instead of the owner.
    const bool ownerShown = owner_ != nullptr && IsWindowVisible(owner_) && !IsIconic(owner_);
    // A box whose owner hides in the tray would open behind other programs.
    const DWORD exStyle = kBoxExStyle | (ownerShown ? 0 : WS_EX_TOPMOST);
    // Created at a placeholder size; the real size and place are set once the contents are
    // measured.
    hwnd_ = CreateWindowExW(exStyle, kBoxClass, caption.c_str(), kBoxStyle, 0, 0, 10, 10, owner_, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (hwnd_ == nullptr) {
        // No box to be had: the run must not wait for an answer that never comes.
        AnswerLater(buttons_[defaultIndex_].answer);
        return;
    }
    // From here WindowProc routes messages to Handle; those sent during CreateWindowExW got
    // default handling.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // With no Esc answer, Close is greyed in the system menu too, matching WM_CLOSE being ignored.
    if (escapeAnswer_ == 0) EnableMenuItem(GetSystemMenu(hwnd_, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);

    const int dpi = DpiOf(hwnd_);
    const HFONT font = fonts_.Get(layout::kSystemFont, dpi);
    const int margin = BoxPx(12, dpi);
    const int gap = BoxPx(10, dpi);

    HDC dc = GetDC(hwnd_);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int lineHeight = metrics.tmHeight;
    // Lines wrap at word boundaries; a word wider than that widens the box
    // (the system measures it so), up to most of the screen.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner_ != nullptr ? owner_ : hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const int screenWidth = monitor.rcWork.right - monitor.rcWork.left;
    // Wrap width is 400 scaled pixels or half the work area, whichever is less (400 at 96 dpi on a
    // 1920-pixel area); DT_CALCRECT then sets right and bottom to the wrapped text's extent.
    RECT textBox{0, 0, std::min(BoxPx(400, dpi), screenWidth / 2), 0};
    const UINT textFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;
    DrawTextW(dc, text.c_str(), -1, &textBox, textFormat | DT_CALCRECT);
    // Caps the width at the work area less four margins: 1920 - 48 = 1872 at 96 dpi.
    textBox.right = std::min<LONG>(textBox.right, screenWidth - 4 * margin);
    int buttonWidth = BoxPx(75, dpi);
    for (const BoxButton& b : buttons_) {
        RECT r{};
        DrawTextW(dc, b.caption, -1, &r, DT_CALCRECT | DT_SINGLELINE);
        // Every button shares one width: at least 75 px at 96 dpi, or the widest caption plus 10
        // px padding each side.
        buttonWidth = std::max<int>(buttonWidth, r.right + 2 * BoxPx(10, dpi));
    }
    SelectObject(dc, oldFont);
    ReleaseDC(hwnd_, dc);
    // At least 23 px at 96 dpi, or one text line plus 9 px when the font is larger.
    const int buttonHeight = std::max(BoxPx(23, dpi), lineHeight + BoxPx(9, dpi));

    if (iconName != nullptr) {
        iconSize_ = BoxPx(32, dpi);
        icon_ = static_cast<HICON>(LoadImageW(nullptr, iconName, IMAGE_ICON, iconSize_, iconSize_, LR_SHARED));
        if (icon_ == nullptr) iconSize_ = 0;
    }
    const int textLeft = margin + (iconSize_ > 0 ? iconSize_ + gap : 0);
    const int textWidth = textBox.right - textBox.left;
    const int textHeight = textBox.bottom - textBox.top;
    // Icon and text share a row as tall as the taller of them; the label is centred in it while
    // the icon stays at the top.
    const int topHeight = std::max(iconSize_, textHeight);
    const int buttonsWidth =
        static_cast<int>(buttons_.size()) * buttonWidth + static_cast<int>(buttons_.size() - 1) * BoxPx(6, dpi);
    // For example, at 96 dpi with an icon and 300 px of text: 12+32+10+300+12 = 366, which beats
    // two buttons' 24+75+6+75 = 180.
    const int clientWidth = std::max(textLeft + textWidth + margin, 2 * margin + buttonsWidth);
    const int clientHeight = margin + topHeight + gap + buttonHeight + margin;
    iconAt_ = {margin, margin};

    const HWND label = CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                       textLeft, margin + (topHeight - textHeight) / 2, textWidth, textHeight, hwnd_,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBoxTextId)),
                                       GetModuleHandleW(nullptr), nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The buttons are centred as a group, 6 scaled pixels apart.
    int x = (clientWidth - buttonsWidth) / 2;
    HWND defaultButton = nullptr;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const DWORD kind = i == defaultIndex_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        const HWND button =
            CreateWindowExW(0, L"BUTTON", buttons_[i].caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, x,
                            clientHeight - margin - buttonHeight, buttonWidth, buttonHeight, hwnd_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(buttons_[i].id)), GetModuleHandleW(nullptr),
                            nullptr);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (i == defaultIndex_) defaultButton = button;
        x += buttonWidth + BoxPx(6, dpi);
    }

    RECT outer{0, 0, clientWidth, clientHeight};
    // Adds the frame and caption to the client size for this style.
    AdjustWindowRectEx(&outer, kBoxStyle, FALSE, exStyle);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    RECT area = monitor.rcWork;
    if (ownerShown) GetWindowRect(owner_, &area);
    // The max keeps the clamp's upper bound from falling below the lower one when the box is
    // larger than the work area, which pins it to the left or top edge.
    const int left = std::clamp<int>((area.left + area.right - width) / 2, monitor.rcWork.left,
                                     std::max<int>(monitor.rcWork.left, monitor.rcWork.right - width));
    const int top = std::clamp<int>((area.top + area.bottom - height) / 2, monitor.rcWork.top,
                                    std::max<int>(monitor.rcWork.top, monitor.rcWork.bottom - height));
    // Not activated here; ShowWindow and SetForegroundWindow do that after the owner is disabled.
    SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

    // Modal to its window without a loop of its own: the window takes no
    // input until the box goes.
    if (owner_ != nullptr && IsWindowEnabled(owner_)) {
        EnableWindow(owner_, FALSE);
        ownerDisabled_ = true;
    }
    // Registers the box for the loop's dialog-key handling, which gives Tab, Enter and Esc; the
    // destructor and WM_NCDESTROY take it out again.
    AddDialogWindow(hwnd_);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    if (defaultButton != nullptr) SetFocus(defaultButton);
}

LRESULT CALLBACK Box::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null before Open stores the pointer and after the destructor or WM_NCDESTROY clears it;
    // those messages get default handling.
    auto* self = reinterpret_cast<Box*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
    return self->Handle(msg, wParam, lParam);
}

LRESULT Box::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case DM_GETDEFID:
            // Enter presses the default button.
            return MAKELRESULT(buttons_[defaultIndex_].id, DC_HASDEFID);
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            for (const BoxButton& b : buttons_) {
                if (b.id == id) {
                    AnswerLater(b.answer);
                    return 0;
                }
            }
            // Esc arrives through the dialog keys as IDCANCEL even with no Cancel button, and
            // answers only where an Esc answer exists.
            if (id == IDCANCEL && escapeAnswer_ != 0) AnswerLater(escapeAnswer_);
            return 0;
        }
        case WM_CLOSE:
            // Not passed to DefWindowProc, which would destroy the window; the box goes only when
            // its Pending is dropped or its owner is destroyed.
            if (escapeAnswer_ != 0) AnswerLater(escapeAnswer_);
            return 0;
        case WM_NCDESTROY:
            // Gone with its owner (the program ending).
            RemoveDialogWindow(hwnd_);
            SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
            {
                const HWND gone = hwnd_;
                // Cleared so the destructor does not destroy a window that is already gone; no
                // answer is delivered on this path.
                hwnd_ = nullptr;
                return DefWindowProcW(gone, msg, wParam, lParam);
            }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd_, &ps);
            // Only the icon is painted here; the label and buttons paint themselves.
            if (icon_ != nullptr) DrawIconEx(dc, iconAt_.x, iconAt_.y, icon_, iconSize_, iconSize_, 0, nullptr, DI_NORMAL);
            EndPaint(hwnd_, &ps);
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

}  // namespace

PendingPtr OpenMessageBox(EventLoop& loop, HWND owner, const std::string& text, const std::string& caption,
                          int flags, std::function<void(int)> done) {
    auto box = std::make_unique<Box>(loop, owner, flags, std::move(done));
    // If the window cannot be created, Open still schedules the default button's answer, so done
    // is called either way.
    box->Open(ForDisplay(text), Widen(caption), IconFor(flags));
    return box;
}

}  // namespace kolt::win32
