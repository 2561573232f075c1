#include "app/base/qt/window_system.h"

#include <QGuiApplication>
#include <QWindow>

namespace kolt {

bool CompositorOwnsWindows() {
    static const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return wayland;
}

bool DrawsOwnFrame(const QWindow* window) {
    // Qt's own frame is the only one whose margins a Wayland window knows.
    return CompositorOwnsWindows() && window != nullptr && !window->frameMargins().isNull();
}

}  // namespace kolt
