// What the tray icon does when the tray host asks the program for its menu.
//
// An X11 tray (XEmbed) passes the right click on and Qt opens the popup
// itself. A StatusNotifierItem host (KDE, Xfce, GNOME's AppIndicator
// extension) draws the popup from the menu it reads over D-Bus, but a host
// that draws no menu (swaybar) asks the program instead (ContextMenu).
// Where the window system lets a program open a popup by itself (X11) the
// tray popup opens at the pointer; on Wayland a popup needs a window of the
// program's on screen to hang from, and the window is in the tray, so the
// window comes back as with Restore. Either way a run in the tray stays in
// reach. A left or middle click still does nothing.
#pragma once

#include <functional>

class QMenu;
class QSystemTrayIcon;

namespace kolt {

// Whether a popup may open at the pointer with no window of the program's
// shown: everywhere but on Wayland.
bool CanPopUpWithoutWindow();

// From now on, answers the tray's requests for the menu: `popup` opens at
// the pointer where `canPopUp()` says so, otherwise `restore` runs.
void AnswerTrayMenuRequests(QSystemTrayIcon& tray, QMenu& popup, std::function<bool()> canPopUp,
                            std::function<void()> restore);

}  // namespace kolt
