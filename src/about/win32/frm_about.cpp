/*
 * Builds the Win32 About box from the shared layout table and fills in the link captions and long
 * texts. It subclasses the two links and the logo so they track the mouse, and it draws the logo
 * and link text itself. A release over one of them posts a follow message, which runs the injected
 * connection check and then opens the browser or shows the connection message. The link colours
 * live in linkColours_, keyed by control handle; LinkProc rewrites them and the paint handlers
 * read them.
 */
#include "about/win32/frm_about.h"

#include <commctrl.h>
#include <shellapi.h>

#include <array>

#include "about/about_box_layout.h"
#include "about/about_texts.h"
#include "about/sys_info.h"
#include "app/base/config.h"
#include "app/base/main_view.h"
#include "app/base/win32/message_box.h"
#include "app/base/win32/resource_ids.h"
#include "app/base/win32/win32_colour.h"
#include "app/base/win32/win32_text.h"

namespace kolt::win32 {

namespace {

// LinkProc posts this message so a link is followed only after the mouse message that caused it
// has finished.
constexpr UINT kFollowMessage = WM_APP + 2;  // wParam: the control clicked
constexpr UINT_PTR kLinkSubclassId = 1;
// The controls that follow a link when clicked.
constexpr std::array kLinks{frm_about::Ctl::lblURLs01, frm_about::Ctl::lblURLs02, frm_about::Ctl::picIcon};

// It is declared at namespace level, so every About box shares this one flag; both OnMessage and
// LinkProc read it to keep the wait cursor up.
bool busy = false;  // the hourglass shows while a link's address is tried

// The logo is kept with its transparency; the system draws such a bitmap
// only when every pixel's colour is already multiplied by its alpha.
HBITMAP LoadLogo() {
    auto* bitmap = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(KOLT_IDB_LOGO),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    DIBSECTION dib{};
    // A failed load, an unreadable object or a bitmap that is not 32 bits per pixel is returned
    // unchanged.
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof dib, &dib) != sizeof dib || dib.dsBm.bmBitsPixel != 32) {
        return bitmap;
    }
    auto* pixels = static_cast<BYTE*>(dib.dsBm.bmBits);
    // bmHeight is negative for a top-down bitmap, which is why abs is used.
    const std::size_t count = static_cast<std::size_t>(dib.dsBm.bmWidth) * std::abs(dib.dsBm.bmHeight);
    for (std::size_t i = 0; i < count; ++i) {
        BYTE* p = pixels + i * 4;
        const unsigned alpha = p[3];
        // Blue, green and red are each scaled by alpha: a red of 200 with an alpha of 128 becomes
        // 200*128/255 = 100.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<BYTE>(p[c] * alpha / 255);
    }
    return bitmap;
}

}  // namespace

FrmAbout::FrmAbout(HWND owner, AboutActions actions, RandomSource& random, HICON icon)
    : actions_(std::move(actions)), random_(random) {
    Create(owner, kAboutBoxLayout, kWindowClass, icon);
    if (hwnd() == nullptr) return;
    logo_ = LoadLogo();

    controls_.SetCaption(frm_about::Ctl::lblURLs01, Widen(kMakerSite));
    controls_.SetCaption(frm_about::Ctl::lblURLs02, Widen(kMakerSecondSite));
    SetWindowTextW(controls_.Get(frm_about::Ctl::lblDescription), ForDisplay(CommandSummary()).c_str());
    SetWindowTextW(controls_.Get(frm_about::Ctl::lblDisclaimer), ForDisplay(DisclaimerText()).c_str());

    // The logo has no table colour and gets no entry, so only the two links are ever recoloured;
    // all three are subclassed with this object as reference data.
    for (frm_about::Ctl c : kLinks) {
        HWND control = controls_.Get(c);
        if (const layout::Control* entry = controls_.ControlOf(control); entry != nullptr && entry->textColour) {
            linkColours_[control] = *entry->textColour;
        }
        SetWindowSubclass(control, &FrmAbout::LinkProc, kLinkSubclassId, reinterpret_cast<DWORD_PTR>(this));
    }
    SetFocus(controls_.Get(frm_about::Ctl::cmdOK));
}

FrmAbout::~FrmAbout() {
    Close();
    if (logo_ != nullptr) DeleteObject(logo_);
}

void FrmAbout::StartSysInfo() {
    if (!LaunchSysInfoTool()) ShowMessageBox(hwnd(), kSysInfoUnavailable, kAppTitle, mb::kOk);
}

void FrmAbout::FollowLink(const std::string& host) {
    // A click while a test is still running is dropped; a finished test is replaced by the new
    // one.
    if (linkCheck_ && !linkCheck_->Finished()) return;  // one at a time
    if (!actions_.startLinkCheck) {
        ShowMessageBox(hwnd(), kCheckConnection, kCheckConnectionCaption, mb::kOk);
        return;
    }
    busy = true;
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    // The answer comes from the event loop; the test may have closed this
    // box by then (the object stays until the main loop lets it go).
    linkCheck_ = actions_.startLinkCheck("http://", host, [this, host](bool opened) {
        busy = false;
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        if (opened) {
            ShellExecuteW(nullptr, nullptr, Widen("http://" + host).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        } else {
            ShowMessageBox(hwnd(), kCheckConnection, kCheckConnectionCaption, mb::kOk);
        }
    });
}

void FrmAbout::OnCommand(int id, int notification) {
    if (notification != BN_CLICKED) return;
    if (id == controls_.IdOf(frm_about::Ctl::cmdSysInfo)) StartSysInfo();
}

void FrmAbout::DrawLogo(const DRAWITEMSTRUCT& item) {
    // The face colour is painted first, so the logo's transparent pixels show the dialog
    // background.
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    if (logo_ == nullptr) return;
    BITMAP bm{};
    GetObjectW(logo_, sizeof bm, &bm);
    HDC source = CreateCompatibleDC(item.hDC);
    HGDIOBJ old = SelectObject(source, logo_);
    // The picture keeps its own pixels at 96 dots per inch and grows with
    // the density, from the top-left corner.
    const int dpi = controls_.dpi();
    // At 144 dpi, a logo 64 pixels wide is drawn 96 pixels wide.
    const int width = MulDiv(bm.bmWidth, dpi, 96);
    const int height = MulDiv(bm.bmHeight, dpi, 96);
    // AC_SRC_ALPHA uses each pixel's own alpha, which is why LoadLogo premultiplied the colours.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(item.hDC, item.rcItem.left, item.rcItem.top, width, height, source, 0, 0, bm.bmWidth,
               bm.bmHeight, blend);
    SelectObject(source, old);
    DeleteDC(source);
}

bool FrmAbout::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
        case WM_CTLCOLORSTATIC: {
            const auto control = reinterpret_cast<HWND>(lParam);
            const layout::Control* entry = controls_.ControlOf(control);
            // Controls missing from the table and the disclaimer box keep their default colours.
            if (entry == nullptr || entry->kind == layout::Kind::MessageBox) return false;
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkMode(dc, TRANSPARENT);
            // A link's current colour overrides the table's, so the hover and press colours show;
            // other controls use their table colour or the system button text colour.
            if (auto it = linkColours_.find(control); it != linkColours_.end()) {
                SetTextColor(dc, ToColorRef(it->second));
            } else if (entry->textColour) {
                SetTextColor(dc, ToColorRef(*entry->textColour));
            } else {
                SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            }
            result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            return true;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->hwndItem == controls_.Get(frm_about::Ctl::picIcon)) {
                DrawLogo(*item);
            } else if (auto it = linkColours_.find(item->hwndItem); it != linkColours_.end()) {
                const layout::Control* entry = controls_.ControlOf(item->hwndItem);
                // Each handle in linkColours_ had a table entry when the map was filled, so entry
                // is not null here.
                DrawLink(*item, controls_.FontFor(*entry), ToColorRef(it->second), entry->align);
            } else {
                return false;
            }
            result = TRUE;
            return true;
        }
        case WM_SETCURSOR:
            if (!busy) return false;
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            result = TRUE;
            return true;
        case kFollowMessage: {
            const auto control = reinterpret_cast<HWND>(wParam);
            // The logo is a second way to the second site.
            FollowLink(control == controls_.Get(frm_about::Ctl::lblURLs01) ? kMakerSite : kMakerSecondSite);
            result = 0;
            return true;
        }
        case WM_DESTROY:
            // The subclasses come off while the controls still exist, so LinkProc is not called
            // with this box after it is destroyed.
            for (frm_about::Ctl c : kLinks) {
                RemoveWindowSubclass(controls_.Get(c), &FrmAbout::LinkProc, kLinkSubclassId);
            }
            return false;
        default:
            return false;
    }
}

LRESULT CALLBACK FrmAbout::LinkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<FrmAbout*>(data);
    // Only the two links have an entry, so the logo gets the cursor and clicks but keeps its look.
    const bool isLink = self->linkColours_.contains(hwnd);
    const auto recolour = [&](Rgb colour) {
        self->linkColours_[hwnd] = colour;
        InvalidateRect(hwnd, nullptr, TRUE);
    };
    switch (msg) {
        case WM_SETCURSOR:
            SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_HAND));
            return TRUE;
        case WM_LBUTTONDOWN:
            // Capture sends the release here even when the mouse has left the control, so the
            // press colour is always undone.
            SetCapture(hwnd);
            if (isLink) recolour(frm_about::kPressedRed);
            return 0;
        case WM_LBUTTONUP: {
            if (GetCapture() == hwnd) ReleaseCapture();
            if (isLink) recolour(frm_about::kReleasedBlue);
            RECT r;
            GetClientRect(hwnd, &r);
            // The casts keep the signed values, so a captured release left of or above the control
            // is negative and falls outside r.
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // Followed once this message is over, so the test of the
            // address may close the box without pulling the control away
            // from under its own message.
            if (PtInRect(&r, at)) PostMessageW(GetParent(hwnd), kFollowMessage, reinterpret_cast<WPARAM>(hwnd), 0);
            return 0;
        }
        case WM_MOUSEMOVE:
            // Each move picks a fresh random colour and repaints, and the move still goes on to
            // the default procedure.
            if (isLink) recolour(LinkHoverColour(self->random_));
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

}  // namespace kolt::win32
