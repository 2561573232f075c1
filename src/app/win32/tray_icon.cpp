#include "app/win32/tray_icon.h"

#include <shellapi.h>

namespace kolt::win32 {

namespace {
constexpr UINT kIconId = 1;  // the same for every add and delete
}

TrayIcon::TrayIcon(HWND owner, UINT callbackMessage, HICON icon, std::wstring tip)
    : owner_(owner), callbackMessage_(callbackMessage), icon_(icon), tip_(std::move(tip)) {}

TrayIcon::~TrayIcon() { Remove(); }

UINT TrayIcon::TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

NOTIFYICONDATAW TrayIcon::Record() const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = kIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = callbackMessage_;
    data.hIcon = icon_;
    lstrcpynW(data.szTip, tip_.c_str(), static_cast<int>(sizeof data.szTip / sizeof data.szTip[0]));
    return data;
}

bool TrayIcon::Add() {
    NOTIFYICONDATAW data = Record();
    asked_ = true;
    if (shown_ && Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE) return true;
    shown_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    return shown_;
}

void TrayIcon::Modify(UINT changed) {
    if (!shown_) return;
    // Only the field that changed: a new tooltip alone does not make the
    // taskbar draw the icon again.
    NOTIFYICONDATAW data = Record();
    data.uFlags = changed;
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TrayIcon::SetIcon(HICON icon) {
    if (icon == icon_) return;
    icon_ = icon;
    Modify(NIF_ICON);
}

void TrayIcon::SetTip(std::wstring tip) {
    if (tip == tip_) return;
    tip_ = std::move(tip);
    Modify(NIF_TIP);
}

bool TrayIcon::ShowBalloon(const std::wstring& title, const std::wstring& text) {
    if (!shown_) return false;
    NOTIFYICONDATAW data = Record();
    data.uFlags = NIF_INFO;
    // Both fields are cut to what the record holds; the system shows no more.
    lstrcpynW(data.szInfoTitle, title.c_str(), static_cast<int>(sizeof data.szInfoTitle / sizeof data.szInfoTitle[0]));
    lstrcpynW(data.szInfo, text.c_str(), static_cast<int>(sizeof data.szInfo / sizeof data.szInfo[0]));
    data.dwInfoFlags = NIIF_INFO;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

void TrayIcon::Remove() {
    // Never added, nothing to take away, and the shell stays unloaded.
    if (!asked_) return;
    NOTIFYICONDATAW data = Record();
    Shell_NotifyIconW(NIM_DELETE, &data);
    shown_ = false;
}

void TrayIcon::Restore() {
    if (shown_) Add();
}

}  // namespace kolt::win32
