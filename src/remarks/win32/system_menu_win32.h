// Trims a window's own copy of its system menu.
#pragma once

#include "app/base/win32/windows_api.h"

#include "remarks/system_menu.h"

namespace kolt::win32 {

// Failures leave the menu as it was; the window opens all the same.
void TrimSystemMenu(HWND window, const SystemMenuTrim& trim);

}  // namespace kolt::win32
