// The About box on Windows: title, version, the command summary, the
// disclaimer, the logo, two links to the maker's sites and a button for
// the system information tool; built from the About box's table.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "about/about_links.h"
#include "app/base/app_state.h"
#include "app/base/random_source.h"
#include "app/base/task.h"
#include "app/base/win32/table_window.h"

namespace kolt::win32 {

struct AboutActions {
    // The connection test: `done` learns whether scheme + host opens,
    // unless the returned job is let go of first. A failure may close this
    // box (and others) before `done` hears of it.
    LinkCheck startLinkCheck;
    // The help page, for F1.
    std::function<void()> openHelp;
};

class FrmAbout final : public TableWindow {
public:
    static constexpr const wchar_t* kWindowClass = L"KoltRuduzoAbout";

    FrmAbout(HWND owner, AboutActions actions, RandomSource& random, HICON icon);
    ~FrmAbout() override;

    // Starts the system information tool, or says that there is none.
    void StartSysInfo();

private:
    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnCommand(int id, int notification) override;
    void FollowLink(const std::string& host);
    void DrawLogo(const DRAWITEMSTRUCT& item);
    static LRESULT CALLBACK LinkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);

    AboutActions actions_;
    RandomSource& random_;
    HBITMAP logo_ = nullptr;
    std::map<HWND, Rgb> linkColours_;
    JobPtr linkCheck_;  // last: its answer may not outlive the rest
};

}  // namespace kolt::win32
