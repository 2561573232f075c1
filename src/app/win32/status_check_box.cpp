/*
 * Lets a check box sit on a coloured background that is asked for at each paint.
 * DrawOnStatusColour stores the colour function on the heap and passes it as the subclass data.
 * BoxProc paints with it and frees it when the window is destroyed. Paint fills the box, draws the
 * check glyph (themed, or classic without a theme), then the label in a colour readable on that
 * background. When the keyboard cues allow it, it also draws a focus rectangle around the label.
 */
#include "app/win32/status_check_box.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <memory>
#include <string>

#include "app/base/contrast_colour.h"
#include "app/base/win32/win32_colour.h"
#include "app/base/win32/win32_layout.h"

namespace kolt::win32 {

namespace {

constexpr UINT_PTR kSubclassId = 7;

void Paint(HWND box, HDC dc, Rgb background) {
    RECT area{};
    GetClientRect(box, &area);
    HBRUSH fill = CreateSolidBrush(ToColorRef(background));
    FillRect(dc, &area, fill);
    DeleteObject(fill);

    const bool enabled = IsWindowEnabled(box) != FALSE;
    const bool checked = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const int dpi = DpiOf(box);
    // The glyph is 13 pixels at 96 dpi, scaled: at 144 dpi MulDiv gives 19.5, rounded to 20.
    const int side = MulDiv(13, dpi, 96);
    // Centred vertically: a 20-pixel-high box with a 13-pixel glyph puts its top 3 pixels down (7
    // / 2, truncated).
    RECT glyph{area.left, area.top + (area.bottom - area.top - side) / 2, 0, 0};
    glyph.right = glyph.left + side;
    glyph.bottom = glyph.top + side;
    if (HTHEME theme = OpenThemeData(box, L"BUTTON")) {
        const int state = checked ? (enabled ? CBS_CHECKEDNORMAL : CBS_CHECKEDDISABLED)
                                  : (enabled ? CBS_UNCHECKEDNORMAL : CBS_UNCHECKEDDISABLED);
        DrawThemeBackground(theme, dc, BP_CHECKBOX, state, &glyph, nullptr);
        CloseThemeData(theme);
    } else {
        DrawFrameControl(dc, &glyph, DFC_BUTTON,
                         DFCS_BUTTONCHECK | (checked ? DFCS_CHECKED : 0) | (enabled ? 0 : DFCS_INACTIVE));
    }

    // One extra place for the terminator GetWindowTextW writes; the resize then keeps only the
    // characters actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToColorRef(enabled ? TextOn(background) : DisabledTextOn(background)));
    RECT label{glyph.right + MulDiv(4, dpi, 96), area.top, area.right, area.bottom};
    // While the keyboard cues are hidden, the ampersand prefix is still consumed but its underline
    // is not drawn.
    const UINT hidePrefix = (SendMessageW(box, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | hidePrefix);
    if (GetFocus() == box && !(SendMessageW(box, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
        // DT_CALCRECT only measures the text; the result is then centred like the label and grown
        // by one pixel on each side.
        RECT measured = label;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
                  DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_CALCRECT);
        const int height = measured.bottom - measured.top;
        measured.top = label.top + (label.bottom - label.top - height) / 2 - 1;
        measured.bottom = measured.top + height + 2;
        measured.left -= 1;
        measured.right += 1;
        SetTextColor(dc, RGB(0, 0, 0));
        DrawFocusRect(dc, &measured);
    }
    SelectObject(dc, old);
}

LRESULT CALLBACK BoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* background = reinterpret_cast<std::function<Rgb()>*>(data);
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(box, &ps);
            Paint(box, dc, (*background)());
            EndPaint(box, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            Paint(box, reinterpret_cast<HDC>(wParam), (*background)());
            return 0;
        // Paint fills the whole area itself, so the default erase is skipped.
        case WM_ERASEBKGND:
            return 1;
        // The subclass is removed and the colour function freed here, because no later message
        // reaches the box.
        case WM_NCDESTROY: {
            RemoveWindowSubclass(box, &BoxProc, kSubclassId);
            std::unique_ptr<std::function<Rgb()>> drop(background);
            return DefSubclassProc(box, msg, wParam, lParam);
        }
        default:
            break;
    }
    // The default handler runs first, so the check, focus and enabled state are already updated
    // when the redraw reads them.
    const LRESULT result = DefSubclassProc(box, msg, wParam, lParam);
    // The button draws some changes at once, not through a paint: draw them
    // again our way.
    switch (msg) {
        case BM_SETCHECK:
        case BM_SETSTATE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
        case WM_SETTEXT:
        case WM_UPDATEUISTATE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE:
            RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            break;
        default:
            break;
    }
    return result;
}

}  // namespace

void DrawOnStatusColour(HWND box, std::function<Rgb()> background) {
    // The subclass owns this copy until WM_NCDESTROY; the invalidation makes the first paint go
    // through Paint.
    auto* held = new std::function<Rgb()>(std::move(background));
    SetWindowSubclass(box, &BoxProc, kSubclassId, reinterpret_cast<DWORD_PTR>(held));
    InvalidateRect(box, nullptr, TRUE);
}

}  // namespace kolt::win32
