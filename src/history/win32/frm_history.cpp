/*
 * Runs the Windows History window, a table-built window whose summary, outage and uptime texts and
 * owner-drawn timeline all come from one HistoryWindowModel. The model's change callback only
 * posts a private message. Its handler refreshes the model, and Fill then updates the texts and
 * invalidates the timeline. The timeline's WM_DRAWITEM paint draws the model's geometry into an
 * off-screen bitmap, using brushes and pens cached for that one painting. The range buttons go
 * through SetRange, which keeps the model and the button checks in step.
 */
#include "history/win32/frm_history.h"

#include <map>
#include <vector>

#include "app/base/win32/win32_colour.h"
#include "app/base/win32/win32_text.h"
#include "history/history_window_layout.h"

namespace kolt::win32 {

namespace {

// Records of one step of the run make one refresh, once the step is over.
constexpr UINT kRefreshMessage = WM_APP + 20;

// GDI brushes and pens by colour, for one painting.
class GdiTools {
public:
    GdiTools() = default;
    GdiTools(const GdiTools&) = delete;
    GdiTools& operator=(const GdiTools&) = delete;
    // Deletes each brush and pen made during this painting. They must already be deselected from
    // any DC, which is why DrawTimeline restores the old pen after each line.
    ~GdiTools() {
        for (auto& [key, object] : objects_) DeleteObject(object);
    }
    HBRUSH Brush(Rgb c) { return static_cast<HBRUSH>(Get(c, 0, true)); }
    HPEN Pen(Rgb c, int width) { return static_cast<HPEN>(Get(c, width, false)); }

private:
    HGDIOBJ Get(Rgb c, int width, bool brush) {
        // Packs colour, width and kind into one key: the COLORREF is moved up eight bits, the
        // width is shifted by one, and bit 0 is set for a brush. For example, a 2-pixel pen gets
        // (colour << 8) | 4, while a brush of the same colour gets (colour << 8) | 1.
        const long long key = (static_cast<long long>(ToColorRef(c)) << 8) | (width << 1) | (brush ? 1 : 0);
        auto& object = objects_[key];
        // operator[] inserts a null entry for a new key, so each colour/width/kind is created once
        // on first use and reused for later shapes.
        if (object == nullptr) object = brush ? static_cast<HGDIOBJ>(CreateSolidBrush(ToColorRef(c)))
                                              : static_cast<HGDIOBJ>(CreatePen(PS_SOLID, width, ToColorRef(c)));
        return object;
    }
    std::map<long long, HGDIOBJ> objects_;
};

// Reads the line height and the advance of a "0" from whatever font is selected into dc.
history::PlotFont FontMetricsOf(HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE digit{};
    GetTextExtentPoint32W(dc, L"0", 1, &digit);
    return {static_cast<int>(metrics.tmHeight), static_cast<int>(digit.cx)};
}

}  // namespace

FrmHistory::FrmHistory(history::FileRecorder* recorder, const std::string& path, const Clock& clock, HICON icon)
    // Records that came are shown once the run's step is over, from the loop.
    : model_(recorder, path, clock, [this] {
          // Posting defers the refresh to the message loop; while there is no window, nothing is
          // posted.
          if (hwnd() != nullptr) PostMessageW(hwnd(), kRefreshMessage, 0, 0);
      }) {
    Create(nullptr, kHistoryWindowLayout, L"KoltRuduzoHistory", icon);
    // Without a window there are no controls, so the range is not applied here.
    if (hwnd() == nullptr) return;
    // A taskbar button of its own: the main window may be in the tray.
    SetWindowLongPtrW(hwnd(), GWL_EXSTYLE, GetWindowLongPtrW(hwnd(), GWL_EXSTYLE) | WS_EX_APPWINDOW);
    // Applies the model's own starting range, so the matching button is checked and the texts are
    // filled.
    SetRange(model_.range());
}

void FrmHistory::SetRange(history::HistoryRange range) {
    model_.SetRange(range);
    // Checks each option whose range equals the new one and unchecks the rest, matching by value
    // rather than by which button was clicked.
    for (const auto& [option, r] : frm_history::kRangeOptions)
        SendMessageW(controls_.Get(option), BM_SETCHECK, r == range ? BST_CHECKED : BST_UNCHECKED, 0);
    Fill();
}

void FrmHistory::Fill() {
    if (hwnd() == nullptr) return;
    controls_.SetCaption(frm_history::Ctl::lblSummary, Widen(model_.Summary()));
    SetWindowTextW(controls_.Get(frm_history::Ctl::ctlOutages), Widen(model_.Outages()).c_str());
    SetWindowTextW(controls_.Get(frm_history::Ctl::ctlUptime), Widen(model_.Uptime()).c_str());
    // FALSE skips erasing, because DrawTimeline covers the whole control with one BitBlt.
    InvalidateRect(controls_.Get(frm_history::Ctl::picTimeline), nullptr, FALSE);
}

// Measures with the control's own font on a screen DC and restores the old font before releasing
// it. This way the geometry matches what DrawTimeline paints at this size.
history::PlotGeometry FrmHistory::Geometry() {
    const HWND plot = controls_.Get(frm_history::Ctl::picTimeline);
    RECT area{};
    GetClientRect(plot, &area);
    HDC dc = GetDC(plot);
    const HGDIOBJ old = SelectObject(dc, controls_.FontFor(*controls_.ControlOf(plot)));
    const history::PlotFont font = FontMetricsOf(dc);
    SelectObject(dc, old);
    ReleaseDC(plot, dc);
    // The client rect's origin is 0,0, so right and bottom are the width and height.
    return model_.Timeline(area.right, area.bottom, font);
}

void FrmHistory::DrawTimeline(const DRAWITEMSTRUCT& item) {
    const int width = item.rcItem.right - item.rcItem.left;
    const int height = item.rcItem.bottom - item.rcItem.top;
    // Drawn aside and put on screen in one step: no flicker as records come.
    HDC dc = CreateCompatibleDC(item.hDC);
    // The bitmap is made compatible with the screen DC rather than the memory DC, whose default
    // bitmap is 1x1 monochrome.
    HBITMAP bitmap = CreateCompatibleBitmap(item.hDC, width, height);
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = SelectObject(dc, controls_.FontFor(*controls_.ControlOf(item.hwndItem)));
    // Measured after the control's font is in the memory DC, so the text extents below agree with
    // the geometry.
    const history::PlotGeometry g = model_.Timeline(width, height, FontMetricsOf(dc));
    GdiTools tools;
    for (const history::PlotRect& r : g.rects) {
        const RECT box{r.left, r.top, r.left + r.width, r.top + r.height};
        FillRect(dc, &box, tools.Brush(r.colour));
    }
    for (const history::PlotLine& line : g.lines) {
        std::vector<POINT> points;
        for (const history::PlotPoint& p : line.points) points.push_back({p.x, p.y});
        // A single point becomes one pixel, since Polyline with one point draws nothing.
        if (points.size() == 1) {
            SetPixel(dc, points[0].x, points[0].y, ToColorRef(line.colour));
            continue;
        }
        const HGDIOBJ oldPen = SelectObject(dc, tools.Pen(line.colour, line.width));
        Polyline(dc, points.data(), static_cast<int>(points.size()));
        SelectObject(dc, oldPen);
    }
    // Text is drawn without a background box, over whatever rectangles lie beneath it.
    SetBkMode(dc, TRANSPARENT);
    for (const history::PlotText& t : g.texts) {
        const std::wstring text = Widen(t.text);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        const int left = t.align == layout::Align::Left    ? t.x
                         : t.align == layout::Align::Right ? t.x - size.cx
                                                           : t.x - size.cx / 2;
        SetTextColor(dc, ToColorRef(t.colour));
        TextOutW(dc, left, t.y, text.c_str(), static_cast<int>(text.size()));
    }
    // Copies the finished picture to the screen in one step. The font and bitmap are then restored
    // before deletion, because GDI objects still selected into a DC must not be deleted.
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

bool FrmHistory::OnMessage(UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
    switch (msg) {
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // Returning false leaves other owner-drawn items unhandled here.
            if (item->hwndItem != controls_.Get(frm_history::Ctl::picTimeline)) return false;
            DrawTimeline(*item);
            // TRUE tells Windows the item was drawn.
            result = TRUE;
            return true;
        }
        case kRefreshMessage:
            // The model is refreshed first so that Fill reads the new records.
            model_.Refresh();
            Fill();
            result = 0;
            return true;
        default: return false;
    }
}

void FrmHistory::OnCommand(int id, int notification) {
    // Only button clicks matter; the range options are buttons too.
    if (notification != BN_CLICKED) return;
    if (id == controls_.IdOf(frm_history::Ctl::btnClose)) {
        Close();
        return;
    }
    for (const auto& [option, range] : frm_history::kRangeOptions) {
        // A click on a range option applies its range; ids that match no option change nothing.
        if (id == controls_.IdOf(option)) SetRange(range);
    }
}

}  // namespace kolt::win32
