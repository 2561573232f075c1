#include "app/base/win32/win32_layout.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "app/base/twips.h"
#include "app/base/win32/win32_text.h"

namespace kolt::win32 {

namespace {

// Present from Windows 10 1607 on; looked up so the program still starts on
// systems without them and falls back to the system-wide density.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <typename Fn>
Fn User32(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

int SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : kBaseDpi;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kBaseDpi;
}

struct ControlClass {
    const wchar_t* name;
    DWORD style;
    DWORD exStyle;
};

DWORD AlignStyle(layout::Align a) {
    switch (a) {
        case layout::Align::Centre: return SS_CENTER;
        case layout::Align::Right: return SS_RIGHT;
        default: return SS_LEFT;
    }
}

ControlClass ClassFor(const layout::Control& c) {
    const DWORD tab = c.tab != layout::kNoTab && c.kind != layout::Kind::Label ? WS_TABSTOP : 0;
    switch (c.kind) {
        case layout::Kind::Label: return {L"STATIC", AlignStyle(c.align), 0};
        // Drawn by its window (DrawLink), in the colours it takes on.
        case layout::Kind::Link: return {L"STATIC", SS_OWNERDRAW | SS_NOTIFY, 0};
        case layout::Kind::TextBox: return {L"EDIT", ES_AUTOHSCROLL | tab, WS_EX_CLIENTEDGE};
        case layout::Kind::MessageBox:
            return {L"EDIT", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | tab, WS_EX_CLIENTEDGE};
        case layout::Kind::Button:
            return {L"BUTTON", (c.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | tab, 0};
        case layout::Kind::CheckBox: return {L"BUTTON", BS_AUTOCHECKBOX | tab, 0};
        // One choice of several: the dialog keys move the choice (Build groups them).
        case layout::Kind::Option: return {L"BUTTON", BS_AUTORADIOBUTTON | tab, 0};
        case layout::Kind::Grid: return {BuiltWindow::kGridClass, 0, 0};
        case layout::Kind::Picture: return {L"STATIC", SS_OWNERDRAW | SS_NOTIFY, 0};
    }
    return {L"STATIC", 0, 0};
}

bool FontInstalled(const std::wstring& face) {
    HDC screen = GetDC(nullptr);
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(
        screen, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
            *reinterpret_cast<bool*>(found) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// Where a face of the design is missing (wine without the core fonts), a
// font with the same letter widths keeps every caption inside its control.
std::wstring InstalledFace(const std::wstring& face) {
    static const std::pair<const wchar_t*, const wchar_t*> kSameWidths[] = {
        {L"Arial", L"Liberation Sans"},
        {L"Arial", L"Arimo"},
    };
    if (FontInstalled(face)) return face;
    for (const auto& [designed, alternative] : kSameWidths) {
        if (face == designed && FontInstalled(alternative)) return alternative;
    }
    return face;
}

// A many-line edit asks the dialog keys for Tab and Enter for itself; in
// our read-only boxes they would trap the keyboard: Tab goes on to the next
// control and Enter to the window's default button. The arrows and the
// selection keys stay the box's, for reading and copying.
LRESULT CALLBACK ReadOnlyBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (msg == WM_GETDLGCODE) {
        const LRESULT code = DefSubclassProc(hwnd, msg, wParam, lParam);
        return code & ~static_cast<LRESULT>(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
    }
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &ReadOnlyBoxProc, 1);
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// Room for the part of a caption's last letter that reaches past its
// advance (an "m" in a small font, an italic): it is kept inside the box on
// the side the text runs towards.
int OverhangPx(int dpi) { return MulDiv(2, dpi, kBaseDpi); }

// How far the drawn letters reach past the width the font reports for the
// text: some font engines draw a line a few pixels wider than they measure
// it. Found by drawing it once, unclipped, and looking.
int InkBeyondExtent(HDC reference, HFONT font, const std::wstring& text) {
    if (text.empty()) return 0;
    HDC dc = CreateCompatibleDC(reference);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    const int width = extent.cx + 2 * extent.cy + 8;
    const int height = extent.cy + 2;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    int beyond = 0;
    if (bitmap != nullptr) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        int right = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = width - 1; x > right; --x) {
                if ((pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF) != 0xFFFFFF) right = x;
            }
        }
        beyond = std::max(0, right + 1 - static_cast<int>(extent.cx));
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
    }
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    return beyond;
}

}  // namespace

int DpiOf(HWND window) {
    static const auto getDpiForWindow = User32<GetDpiForWindowFn>("GetDpiForWindow");
    if (window != nullptr && getDpiForWindow != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi > 0) return static_cast<int>(dpi);
    }
    return SystemDpi();
}

RECT ToPixels(const layout::TwipsRect& r, int dpi) {
    const int left = TwipsToPixelsAt(r.left, dpi);
    const int top = TwipsToPixelsAt(r.top, dpi);
    return {left, top, left + TwipsToPixelsAt(r.width, dpi), top + TwipsToPixelsAt(r.height, dpi)};
}

FontCache::~FontCache() { Clear(); }

void FontCache::Clear() {
    for (auto& [key, font] : fonts_) DeleteObject(font);
    fonts_.clear();
}

HFONT FontCache::Get(const layout::Font& font, int dpi) {
    // Sizes in hundredths of a point: std::to_wstring would link the
    // run-time's whole printf machinery into the program for this key.
    const std::wstring key = Widen(std::string(font.face) + "|" + std::to_string(std::lround(font.points * 100)) + "|" +
                                   (font.bold ? "1" : "0") + (font.underline ? "1" : "0") + "|" +
                                   std::to_string(dpi));
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    LOGFONTW lf{};
    if (font.IsSystemDefault()) {
        // The message font of the system's own dialogs, scaled to this density.
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        lf = metrics.lfMessageFont;
        lf.lfHeight = MulDiv(lf.lfHeight, dpi, SystemDpi());
    } else {
        lf.lfHeight = -static_cast<LONG>(std::lround(font.points * dpi / 72.0));
        lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = CLEARTYPE_QUALITY;
        const std::wstring face = InstalledFace(Widen(font.face));
        lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    }
    lf.lfUnderline = font.underline ? TRUE : FALSE;
    HFONT made = CreateFontIndirectW(&lf);
    fonts_[key] = made;
    return made;
}

SIZE OuterForClient(int clientWidthTwips, int clientHeightTwips, DWORD style, DWORD exStyle, bool hasMenu, int dpi) {
    RECT r{0, 0, TwipsToPixelsAt(clientWidthTwips, dpi), TwipsToPixelsAt(clientHeightTwips, dpi)};
    static const auto adjustForDpi = User32<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
    if (adjustForDpi != nullptr) {
        adjustForDpi(&r, style, hasMenu ? TRUE : FALSE, exStyle, static_cast<UINT>(dpi));
    } else {
        AdjustWindowRectEx(&r, style, hasMenu ? TRUE : FALSE, exStyle);
    }
    return {r.right - r.left, r.bottom - r.top};
}

void BuiltWindow::Build(HWND parent, const layout::Window& table, int firstId) {
    parent_ = parent;
    table_ = &table;
    dpi_ = DpiOf(parent);
    entries_.clear();
    int id = firstId;
    for (const layout::Control& c : table.controls) entries_.push_back({&c, nullptr, id++, c.rect, c.rect});

    // Creation order is the order of Tab and of the access keys.
    std::vector<Entry*> order;
    for (Entry& e : entries_) order.push_back(&e);
    std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        const int ta = a->entry->tab == layout::kNoTab ? 1 << 20 : a->entry->tab;
        const int tb = b->entry->tab == layout::kNoTab ? 1 << 20 : b->entry->tab;
        return ta < tb;
    });
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // Options next to each other in the tab order are one group: Tab stops
    // once in it, and the arrow keys stay within it.
    const auto isOption = [&order](std::size_t i) {
        return i < order.size() && order[i]->entry->kind == layout::Kind::Option;
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        Entry* e = order[i];
        ControlClass cls = ClassFor(*e->entry);
        if (i > 0 && isOption(i) != isOption(i - 1)) cls.style |= WS_GROUP;
        const RECT r = ToPixels(e->place, dpi_);
        const std::wstring caption = Widen(e->entry->caption);
        // WS_CLIPSIBLINGS: a control designed to lie over another (the About
        // box's title over its logo) never paints over the one above it.
        e->hwnd = CreateWindowExW(cls.exStyle, cls.name, caption.c_str(),
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | cls.style,
                                  r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(e->id)), instance, nullptr);
        ApplyFont(*e);
        FitCaption(*e);
        if (e->entry->kind == layout::Kind::MessageBox && e->hwnd != nullptr) {
            SetWindowSubclass(e->hwnd, &ReadOnlyBoxProc, 1, 0);
        }
        if (!e->entry->tooltip.empty() && e->hwnd != nullptr) {
            if (tooltip_ == nullptr) {
                tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent,
                                           nullptr, instance, nullptr);
            }
            std::wstring tip = Widen(e->entry->tooltip);
            TTTOOLINFOW info{};
            info.cbSize = sizeof info;
            info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            info.hwnd = parent;
            info.uId = reinterpret_cast<UINT_PTR>(e->hwnd);
            info.lpszText = tip.data();
            SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        }
    }
}

HFONT BuiltWindow::FontFor(const layout::Control& control) {
    return fonts_.Get(control.font ? *control.font : table_->font, dpi_);
}

void BuiltWindow::ApplyFont(const Entry& e) {
    if (e.hwnd != nullptr) SendMessageW(e.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(*e.entry)), TRUE);
}

HWND BuiltWindow::HandleOf(const layout::Control& control) const {
    for (const Entry& e : entries_) {
        if (e.entry == &control) return e.hwnd;
    }
    return nullptr;
}

const layout::Control* BuiltWindow::ControlOf(HWND control) const {
    for (const Entry& e : entries_) {
        if (e.hwnd == control) return e.entry;
    }
    return nullptr;
}

void BuiltWindow::FitCaption(Entry& e) {
    if (e.hwnd == nullptr || (e.entry->kind != layout::Kind::Label && e.entry->kind != layout::Kind::Link)) return;
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(e.hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(e.hwnd, text.data(), static_cast<int>(text.size()))));
    if (text.empty() || text.find_first_of(L"\r\n") != std::wstring::npos) return;
    HDC dc = GetDC(e.hwnd);
    HGDIOBJ old = SelectObject(dc, FontFor(*e.entry));
    // Measured as the label draws it.
    RECT measured{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    measured.right += InkBeyondExtent(dc, FontFor(*e.entry), text);
    SelectObject(dc, old);
    ReleaseDC(e.hwnd, dc);
    // Whole twips that cover every pixel of the text and its overhang; text
    // anchored right or centred keeps that room at both ends (DrawLink).
    const int sides = e.entry->align == layout::Align::Left ? 1 : 2;
    const long long pixels = measured.right - measured.left + sides * OverhangPx(dpi_);
    const int textTwips = static_cast<int>((pixels * kTwipsPerInch + dpi_ - 1) / dpi_);
    e.place = layout::GrowToFit(e.designed, e.entry->align, textTwips);
    const RECT r = ToPixels(e.place, dpi_);
    SetWindowPos(e.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void DrawLink(const DRAWITEMSTRUCT& item, HFONT font, COLORREF colour, layout::Align align) {
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item.hwndItem)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(item.hwndItem, text.data(), static_cast<int>(text.size()))));
    HGDIOBJ old = SelectObject(item.hDC, font);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, colour);
    RECT area = item.rcItem;
    // Text anchored right or centred ends where the box does: keep what its
    // letters draw past their measured width inside, as left-anchored text
    // has it, and let nothing but the box cut them.
    if (align != layout::Align::Left) {
        area.right -= OverhangPx(DpiOf(item.hwndItem)) + InkBeyondExtent(item.hDC, font, text);
    }
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_TOP | DT_NOCLIP;
    format |= align == layout::Align::Right ? DT_RIGHT : align == layout::Align::Centre ? DT_CENTER : DT_LEFT;
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &area, format);
    SelectObject(item.hDC, old);
}

void BuiltWindow::SetCaption(Entry& e, const std::wstring& text) {
    SetWindowTextW(e.hwnd, text.c_str());
    FitCaption(e);
}

void BuiltWindow::Place(Entry& e, const layout::TwipsRect& rect) {
    e.place = rect;
    e.designed = rect;
    const RECT r = ToPixels(rect, dpi_);
    SetWindowPos(e.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    FitCaption(e);
}

void BuiltWindow::Rescale(int dpi) {
    dpi_ = dpi;
    for (Entry& e : entries_) {
        ApplyFont(e);
        e.place = e.designed;
        FitCaption(e);
        const RECT r = ToPixels(e.place, dpi_);
        SetWindowPos(e.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The old fonts may still be selected nowhere now; the cache keeps both
    // densities until the window goes, which costs a handful of handles.
}

}  // namespace kolt::win32
