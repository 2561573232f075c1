/*
 * Base for the program's small owned windows: Create registers the class, creates the window
 * hidden, builds the controls from the layout table, then sizes and centres it, while subclasses
 * answer OnCommand and may take messages first in OnMessage. One static WindowProc finds the
 * object through the window's user data and handles Enter, Esc, Close, dpi changes and destruction
 * for every subclass. The close callback runs at most once, whether the window goes through Close
 * or is destroyed with its owner.
 */
#include "app/base/win32/table_window.h"

#include <algorithm>

#include "app/base/twips.h"
#include "app/base/win32/win32_event_loop.h"
#include "app/base/win32/win32_text.h"

namespace kolt::win32 {

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL

void RegisterOnce(const wchar_t* name, WNDPROC proc, HICON icon) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &existing)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = icon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

}  // namespace

TableWindow::~TableWindow() { Close(); }

void TableWindow::Close() {
    if (hwnd_ == nullptr || !IsWindow(hwnd_)) return;
    // The callback runs before DestroyWindow so the owner can be re-enabled and take activation
    // back first; WM_DESTROY then finds it already spent.
    Closing();
    DestroyWindow(hwnd_);
}

void TableWindow::Closing() {
    if (!onClose_) return;
    // Moved out and cleared before the call, so a Close or destroy reached from inside the
    // callback does not run it again.
    const std::function<void()> onClose = std::move(onClose_);
    onClose_ = nullptr;
    onClose();
}

void TableWindow::Create(HWND owner, const layout::Window& table, const wchar_t* windowClass, HICON icon) {
    owner_ = owner;
    RegisterOnce(windowClass, &TableWindow::WindowProc, icon);
    const std::wstring caption = Widen(table.caption);
    // No taskbar entry: an owned window has none.
    CreateWindowExW(kExStyle, windowClass, caption.c_str(), kStyle, 0, 0, 10, 10, owner, nullptr,
                    GetModuleHandleW(nullptr), this);
    // hwnd_ is set by WindowProc on WM_NCCREATE from the this pointer passed as create parameter;
    // if it is still null, creation failed and nothing is built.
    if (hwnd_ == nullptr) return;
    controls_.Build(hwnd_, table, kFirstControlId);
    AddDialogWindow(hwnd_);
    SetClientSize(table.width, table.height);
}

void TableWindow::SetClientSize(int widthTwips, int heightTwips) {
    // Kept in twips so that WM_DPICHANGED can recompute the pixel size at the new dpi.
    clientWidth_ = widthTwips;
    clientHeight_ = heightTwips;
    const SIZE outer = OuterForClient(widthTwips, heightTwips, kStyle, kExStyle, false, controls_.dpi());
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CentreOver(owner_);
}

void TableWindow::CentreOver(HWND owner) {
    RECT area{};
    // A hidden or minimised owner, or none, centres the window on a monitor's work area instead.
    if (owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner)) {
        GetWindowRect(owner, &area);
    } else {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : hwnd_, MONITOR_DEFAULTTOPRIMARY), &info);
        area = info.rcWork;
    }
    RECT self{};
    GetWindowRect(hwnd_, &self);
    const int width = self.right - self.left;
    const int height = self.bottom - self.top;
    // Kept on the monitor's work area, title bar first.
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromRect(&area, MONITOR_DEFAULTTOPRIMARY), &info);
    int left = area.left + (area.right - area.left - width) / 2;
    int top = area.top + (area.bottom - area.top - height) / 2;
    // The max goes last so that a window larger than the area keeps its top-left corner, and with
    // it the title bar, on screen: for an area of 0 to 1920 and width 2000, min gives -80 and max
    // gives 0.
    left = std::max<int>(info.rcWork.left, std::min<int>(left, info.rcWork.right - width));
    top = std::max<int>(info.rcWork.top, std::min<int>(top, info.rcWork.bottom - height));
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TableWindow::OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

LRESULT CALLBACK TableWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message that carries the this pointer; storing it here lets every
    // later message, WM_CREATE included, reach the object.
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<TableWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<TableWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);

    LRESULT result = 0;
    // A message that a subclass handles skips the cases below entirely.
    if (self->OnMessage(msg, wParam, lParam, result)) return result;
    switch (msg) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            // Enter and Esc, through the dialog keys, close the window.
            if (id == IDOK || id == IDCANCEL) {
                self->Close();
            } else {
                self->OnCommand(id, HIWORD(wParam));
            }
            return 0;
        }
        case WM_CLOSE:
            self->Close();
            return 0;
        case WM_DPICHANGED: {
            self->controls_.Rescale(HIWORD(wParam));
            self->SetClientSize(self->clientWidth_, self->clientHeight_);
            return 0;
        }
        case WM_DESTROY:
            // Gone with its owner, say, without Close.
            self->Closing();
            RemoveDialogWindow(hwnd);
            break;
        case WM_NCDESTROY:
            // The object can outlive its window; a null hwnd_ is what IsOpen and Close test.
            self->hwnd_ = nullptr;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace kolt::win32
