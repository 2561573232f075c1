// The name a desktop's task list or icon box shows for a window: the
// application title, not the program's file name. One implementation per
// system (linux/: the X11 icon-name properties; windows/: nothing, the task
// bar shows the caption).
#pragma once

#include <QString>

class QWidget;

namespace kolt {

// Call once the window exists on the display (at its first show); a desktop
// without X11 (Wayland) names the window from its desktop entry instead.
void SetWindowIconName(QWidget& window, const QString& name);

}  // namespace kolt
