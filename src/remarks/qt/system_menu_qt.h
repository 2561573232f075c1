// Applies a system-menu trim to a real window.
#pragma once

#include "remarks/system_menu.h"

class QWidget;

namespace kolt {

// On Windows the items leave the window's own system menu. Elsewhere the
// window manager owns that menu, so the remaining items decide the frame:
// no Close, no Maximize and no resizing unless their items remain.
void TrimSystemMenu(QWidget* window, const SystemMenuTrim& trim);

}  // namespace kolt
