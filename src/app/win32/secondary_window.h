// A window the main window opens on demand and closes whenever it must (the
// status window, the About box).
#pragma once

#include "app/win32/windows_api.h"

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
};

}  // namespace kolt::win32
