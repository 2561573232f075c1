// A small owner-drawn grid for the status window: the grid operations the
// window needs (status/grid_ops.h) over a child window of its own class.
#pragma once

#include "app/base/win32/windows_api.h"

#include "status/grid_ops.h"

namespace kolt::win32 {

// Registers the grid's window class (BuiltWindow::kGridClass); call before
// a window with a grid is built.
void RegisterStatusGridClass();

// The operations of a grid window made with that class; null for any other.
GridOps* GridOf(HWND grid);

}  // namespace kolt::win32
