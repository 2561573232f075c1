// The windows' colours, named once in standard C++, as GDI paints them.
#pragma once

#include "app/base/app_state.h"
#include "app/base/win32/windows_api.h"

namespace kolt::win32 {

inline COLORREF ToColorRef(Rgb c) { return RGB(c.r, c.g, c.b); }

}  // namespace kolt::win32
