/*
 * Connects the tray icon's activated signal so that only a Context request is answered, and only
 * while the popup is hidden. It then either opens the popup at the pointer or runs restore,
 * whichever canPopUp() picks at that moment.
 */
#include "app/qt/tray_menu_request.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>

namespace kolt {

// Any platform whose name starts with "wayland" counts as Wayland. All others, xcb and windows
// among them, answer yes.
bool CanPopUpWithoutWindow() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void AnswerTrayMenuRequests(QSystemTrayIcon& tray, QMenu& popup, std::function<bool()> canPopUp,
                            std::function<void()> restore) {
    // The popup is the connection's context, so the handler is disconnected when the popup is
    // destroyed.
    QObject::connect(&tray, &QSystemTrayIcon::activated, &popup,
                     [&popup, canPopUp = std::move(canPopUp),
                      restore = std::move(restore)](QSystemTrayIcon::ActivationReason reason) {
                         if (reason != QSystemTrayIcon::Context) return;
                         // An X11 tray's right click has opened it already;
                         // a second request while it is open changes nothing.
                         if (popup.isVisible()) return;
                         if (canPopUp()) {
                             popup.popup(QCursor::pos());
                         } else {
                             restore();
                         }
                     });
}

}  // namespace kolt
