// The notification-area icon with its tooltip; its mouse messages arrive at
// the owner window as `callbackMessage`, the mouse message in lParam.
#pragma once

#include "app/base/win32/windows_api.h"
#include <shellapi.h>

#include <string>

namespace kolt::win32 {

class TrayIcon {
public:
    TrayIcon(HWND owner, UINT callbackMessage, HICON icon, std::wstring tip);
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon();

    // False when there is no notification area to take the icon. Adding an
    // icon that is shown already brings it up to date instead.
    bool Add();
    // Removing an icon that is not shown does nothing.
    void Remove();
    bool shown() const { return shown_; }

    // The picture and the tooltip; a shown icon changes at once, a hidden
    // one shows them when next added. Setting what is already there sends
    // nothing to the taskbar.
    void SetIcon(HICON icon);
    void SetTip(std::wstring tip);

    // A balloon at the icon with a title and text; the icon must be shown.
    // False when the notification area refused it.
    bool ShowBalloon(const std::wstring& title, const std::wstring& text);

    // The taskbar was started again (Explorer restarted) and has forgotten
    // every icon: put ours back if it was there.
    void Restore();

    // The message the taskbar broadcasts when it starts.
    static UINT TaskbarCreatedMessage();

private:
    NOTIFYICONDATAW Record() const;
    void Modify(UINT changed);  // NIF_ICON, NIF_TIP

    HWND owner_;
    UINT callbackMessage_;
    HICON icon_;
    std::wstring tip_;
    bool shown_ = false;
    // An add was asked for at least once (a refused one may still have
    // left an icon behind); until then removing asks the shell nothing.
    bool asked_ = false;
};

}  // namespace kolt::win32
