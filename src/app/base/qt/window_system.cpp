#include "app/base/qt/window_system.h"

#include <QGuiApplication>

namespace kolt {

bool CompositorOwnsWindows() {
    static const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return wayland;
}

}  // namespace kolt
