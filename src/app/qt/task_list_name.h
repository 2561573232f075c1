// The name a desktop's task list shows for a window: the application title,
// not the program's file name. One implementation per system (linux/: the
// X11 icon names and window class; windows/: nothing, the task bar shows
// the caption).
#pragma once

#include <QString>

class QWidget;

namespace kolt {

// Call when the window is shown: before it is mapped, so that a window
// manager reads the class as it takes the window in. A desktop without X11
// (Wayland) names the window from its desktop entry instead.
void SetTaskListName(QWidget& window, const QString& title);

// From now on, names every window and dialog of the program so as it is
// shown (the main window, the help window, the boxes): a task list that
// groups windows by application then shows one "Kolt Ruduzo". Menus,
// tooltips and the tray icon's own window are left alone: task lists never
// show them. Calling it again changes nothing.
void NameWindowsForTaskLists(const QString& title);

}  // namespace kolt
