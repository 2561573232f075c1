// Notifications on the desktop, outside the main window. One implementation
// per system (linux/: the freedesktop notification service over D-Bus;
// windows/: the tray icon's balloon).
#pragma once

#include <QString>
#include <memory>

class QSystemTrayIcon;

namespace kolt {

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // Shows the notification when the desktop has a place for it; otherwise
    // nothing happens. Never waits for the desktop.
    virtual void Notify(const QString& summary, const QString& body) = 0;
};

// `tray` is the program's tray icon, for systems whose notifications come from it.
std::unique_ptr<DesktopNotifier> MakeDesktopNotifier(QSystemTrayIcon* tray);

// Call before the application object exists. Where the session has no
// message bus, nothing in the process (Qt's own tray and accessibility
// code included) may start one for the display, to be left running after
// the program ends; programs it starts inherit the same. Nothing to do
// where notifications need no bus.
void StayOffAbsentSessionBus();

}  // namespace kolt
