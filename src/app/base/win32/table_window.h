// A small window of the program's own (the status window, the About box):
// owned by the main window, a fixed dialog frame, its controls built from
// its layout table, closed by its own buttons, Enter, Esc or the frame.
#pragma once

#include "app/base/win32/windows_api.h"

#include <functional>
#include <utility>

#include "app/base/win32/secondary_window.h"
#include "app/base/win32/win32_layout.h"

namespace kolt::win32 {

class TableWindow : public SecondaryWindow {
public:
    TableWindow(const TableWindow&) = delete;
    TableWindow& operator=(const TableWindow&) = delete;
    ~TableWindow() override;

    HWND hwnd() const override { return hwnd_; }
    void Close() override;
    void SetOnClose(std::function<void()> onClose) override { onClose_ = std::move(onClose); }
    // The window's controls by name, for tests.
    const BuiltWindow& controls() const { return controls_; }

protected:
    TableWindow() = default;

    // Creates the window (hidden) with the table's controls, its client
    // area as the table gives it, centred over the owner or the screen.
    void Create(HWND owner, const layout::Window& table, const wchar_t* windowClass, HICON icon);

    // The client area in twips; the window stays centred where it was.
    void SetClientSize(int widthTwips, int heightTwips);

    // Returns true when the message is handled (then `result` is returned).
    virtual bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // A click on one of the window's controls (other than IDOK/IDCANCEL).
    virtual void OnCommand(int id, int notification) = 0;

    BuiltWindow controls_;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void CentreOver(HWND owner);
    void Closing();

    HWND hwnd_ = nullptr;
    HWND owner_ = nullptr;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    std::function<void()> onClose_;
};

}  // namespace kolt::win32
