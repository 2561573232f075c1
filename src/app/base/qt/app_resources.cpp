/*
 * Ends Qt's plugin search once the windows no longer need it, and builds icons from compiled-in
 * PNGs. Off Wayland the library paths are cleared at once; on Wayland a one-shot filter clears
 * them at the first window's first exposure, then unhooks and deletes itself. Each icon builder
 * loads the resources first.
 */
#include "app/base/qt/app_resources.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <mutex>

#include "app/base/qt/png_icon_engine.h"
#include "app/base/qt/window_system.h"

// Q_INIT_RESOURCE names a function at global scope.
static void InitKoltResources() { Q_INIT_RESOURCE(resources); }

namespace kolt {

namespace {

// Clears the plugin folders at the window's first exposure, then goes.
class PluginSearchEnd : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            QCoreApplication::setLibraryPaths({});
            watched->removeEventFilter(this);
            deleteLater();
        }
        // Never swallows the event, so the window still gets its exposure.
        return false;
    }
};

}  // namespace

void SearchNoMorePlugins() {
    if (!CompositorOwnsWindows()) QCoreApplication::setLibraryPaths({});
}

void SearchNoMorePluginsOnceShown(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (!CompositorOwnsWindows() || handle == nullptr) return;
    // The filter is a child of the window handle, so it is freed with the handle if the window is
    // never exposed.
    handle->installEventFilter(new PluginSearchEnd(handle));
}

void EnsureResourcesLoaded() {
    static std::once_flag once;
    // call_once registers the resources a single time, even on repeated or concurrent calls.
    std::call_once(once, InitKoltResources);
}

QIcon ApplicationIcon() {
    EnsureResourcesLoaded();
    std::vector<PngOfSize> files;
    for (const int size : {16, 22, 32, 48, 64, 128, 256})
        files.push_back({size, QStringLiteral(":/icons/koltpinger-%1.png").arg(size)});
    return PngIcon(std::move(files));
}

QIcon TrayStateIcon(TrayState state) {
    const char* name = nullptr;
    switch (state) {
        // Pinging reuses the full application icon; the other states have their own files, in
        // fewer sizes up to 64 pixels.
        case TrayState::Pinging: return ApplicationIcon();
        case TrayState::Checking: name = "checking"; break;
        case TrayState::Answered: name = "answered"; break;
        case TrayState::Unanswered: name = "unanswered"; break;
    }
    EnsureResourcesLoaded();
    std::vector<PngOfSize> files;
    for (const int size : {16, 22, 32, 48, 64})
        files.push_back({size, QStringLiteral(":/icons/koltpinger-%1-%2.png").arg(QLatin1String(name)).arg(size)});
    return PngIcon(std::move(files));
}

}  // namespace kolt
