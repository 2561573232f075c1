#include "status/win32/status_grid.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/base/twips.h"
#include "app/base/win32/win32_layout.h"
#include "app/base/win32/win32_text.h"

namespace kolt::win32 {

namespace {

// A new column or row of a fresh grid, as wide and high as the classic
// grid's defaults.
constexpr int kDefaultColTwips = 960;
constexpr int kDefaultRowTwips = 240;

struct Cell {
    std::wstring text;
    bool hasBackground = false;
    COLORREF background = 0;
    CellAlign align = CellAlign::LeftTop;
    bool bold = false;
};

class Grid final : public GridOps {
public:
    explicit Grid(HWND hwnd) : hwnd_(hwnd) {}
    ~Grid() override {
        if (boldFont_ != nullptr) DeleteObject(boldFont_);
    }

    void SetRows(int rows) override {
        rowHeights_.resize(static_cast<std::size_t>(std::max(rows, 0)), kDefaultRowTwips);
        Resize();
    }
    void SetCols(int cols) override {
        colWidths_.resize(static_cast<std::size_t>(std::max(cols, 0)), kDefaultColTwips);
        Resize();
    }
    // Every row shown here is fixed, so nothing ever scrolls or can be
    // selected; the counts are kept for what the operations promise.
    void SetFixedRows(int rows) override { fixedRows_ = rows; }
    void SetFixedCols(int cols) override { fixedCols_ = cols; }
    void SetColWidth(int col, int twips) override {
        if (col >= 0 && col < Cols()) colWidths_[static_cast<std::size_t>(col)] = twips;
        Invalidate();
    }
    void SetRowHeight(int row, int twips) override {
        if (row >= 0 && row < Rows()) rowHeights_[static_cast<std::size_t>(row)] = twips;
        Invalidate();
    }
    void SetFlatLook() override { Invalidate(); }  // drawn flat, without lines, from the start

    void SetCurrentCell(int row, int col) override {
        row_ = row;
        col_ = col;
    }
    void SetCellText(const std::string& text) override {
        if (Cell* c = Current()) c->text = Widen(text);
    }
    void SetCellBackground(Rgb colour) override {
        if (Cell* c = Current()) {
            c->hasBackground = true;
            c->background = RGB(colour.r, colour.g, colour.b);
        }
    }
    void SetCellAlignment(CellAlign align) override {
        if (Cell* c = Current()) c->align = align;
    }
    void SetCellBold(bool bold) override {
        if (Cell* c = Current()) c->bold = bold;
    }

    void SetFont(HFONT font) {
        font_ = font;
        if (boldFont_ != nullptr) DeleteObject(boldFont_);
        boldFont_ = nullptr;
        LOGFONTW lf{};
        if (font != nullptr && GetObjectW(font, sizeof lf, &lf) != 0) {
            lf.lfWeight = FW_BOLD;
            boldFont_ = CreateFontIndirectW(&lf);
        }
        Invalidate();
    }
    HFONT font() const { return font_; }

    void Paint(HDC dc) {
        RECT client;
        GetClientRect(hwnd_, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
        const int dpi = DpiOf(hwnd_);
        SetBkMode(dc, TRANSPARENT);
        int top = 0;
        for (int r = 0; r < Rows(); ++r) {
            const int height = TwipsToPixelsAt(rowHeights_[static_cast<std::size_t>(r)], dpi);
            int left = 0;
            for (int c = 0; c < Cols(); ++c) {
                const int width = TwipsToPixelsAt(colWidths_[static_cast<std::size_t>(c)], dpi);
                RECT cellRect{left, top, left + width, top + height};
                const Cell& cell = cells_[static_cast<std::size_t>(r * Cols() + c)];
                if (cell.hasBackground) {
                    HBRUSH brush = CreateSolidBrush(cell.background);
                    FillRect(dc, &cellRect, brush);
                    DeleteObject(brush);
                }
                if (!cell.text.empty()) {
                    SelectObject(dc, cell.bold && boldFont_ != nullptr ? boldFont_ : font_);
                    SetTextColor(dc, RGB(0, 0, 0));
                    // A hair of room at the sides, so "100.00%" shows whole.
                    RECT textRect{cellRect.left + 1, cellRect.top, cellRect.right - 1, cellRect.bottom};
                    UINT format = DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
                    format |= cell.align == CellAlign::RightTop    ? DT_RIGHT
                              : cell.align == CellAlign::CentreTop ? DT_CENTER
                                                                   : DT_LEFT;
                    DrawTextW(dc, cell.text.c_str(), static_cast<int>(cell.text.size()), &textRect, format);
                }
                left += width;
            }
            top += height;
        }
    }

private:
    int Rows() const { return static_cast<int>(rowHeights_.size()); }
    int Cols() const { return static_cast<int>(colWidths_.size()); }
    void Resize() {
        cells_.assign(static_cast<std::size_t>(Rows() * Cols()), Cell{});
        Invalidate();
    }
    Cell* Current() {
        if (row_ < 0 || row_ >= Rows() || col_ < 0 || col_ >= Cols()) return nullptr;
        Invalidate();
        return &cells_[static_cast<std::size_t>(row_ * Cols() + col_)];
    }
    void Invalidate() { InvalidateRect(hwnd_, nullptr, TRUE); }

    HWND hwnd_;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    std::vector<Cell> cells_;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    int row_ = 0;
    int col_ = 0;
    HFONT font_ = nullptr;
    HFONT boldFont_ = nullptr;
};

LRESULT CALLBACK GridProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* grid = reinterpret_cast<Grid*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
        case WM_NCCREATE:
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new Grid(hwnd)));
            break;
        case WM_NCDESTROY:
            delete grid;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            break;
        case WM_SETFONT:
            if (grid != nullptr) grid->SetFont(reinterpret_cast<HFONT>(wParam));
            return 0;
        case WM_GETFONT:
            return grid != nullptr ? reinterpret_cast<LRESULT>(grid->font()) : 0;
        case WM_ERASEBKGND:
            return 1;  // painted whole in WM_PAINT
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (grid != nullptr) grid->Paint(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterStatusGridClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = GridProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = BuiltWindow::kGridClass;
    registered = RegisterClassExW(&wc) != 0;
}

GridOps* GridOf(HWND grid) {
    wchar_t name[64] = {};
    if (grid == nullptr || GetClassNameW(grid, name, 64) == 0 || lstrcmpW(name, BuiltWindow::kGridClass) != 0) {
        return nullptr;
    }
    return reinterpret_cast<Grid*>(GetWindowLongPtrW(grid, GWLP_USERDATA));
}

}  // namespace kolt::win32
