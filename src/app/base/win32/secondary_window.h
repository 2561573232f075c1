// A window the main window opens on demand and closes whenever it must (the
// status window, the About box).
#pragma once

#include "app/base/win32/windows_api.h"

#include <functional>

namespace kolt::win32 {

class SecondaryWindow {
public:
    virtual ~SecondaryWindow() = default;
    // Null once the window is gone (closed by its own button or by Close).
    virtual HWND hwnd() const = 0;
    // Destroys the window; the object stays valid (and is dropped later by
    // its owner), because Close may be called from inside its own handlers.
    virtual void Close() = 0;
    bool IsOpen() const { return hwnd() != nullptr; }
    // Called once when the window is about to go, before its owner can be
    // activated in its place (a modal window gives its owner back here).
    virtual void SetOnClose(std::function<void()> onClose) = 0;
};

}  // namespace kolt::win32
