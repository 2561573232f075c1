// The program's compiled-in images. They live in the window library, a
// static library, whose resources are only linked in when asked for by name.
#pragma once

#include <QIcon>

class QWidget;

#include "app/base/main_view.h"

namespace kolt {

// Called once the application object exists, which has loaded every plugin
// the windows need (the platform, its theme, input methods) on X11. What Qt
// would load later are the image plugins, offered every PNG that Qt's own
// menu bar and message boxes read for their built-in icons although its PNG
// reader needs none: from here on no plugin folder is searched. Wayland's
// platform loads its window shell, its frame and its buffers with the first
// window it shows: there the folders stay until SearchNoMorePluginsOnceShown.
void SearchNoMorePlugins();

// Call after showing the first window: on Wayland, no plugin folder is
// searched from the moment the window is first on screen (its frame is
// settled by then). Elsewhere nothing is left to do.
void SearchNoMorePluginsOnceShown(QWidget& window);

// Makes ":/icons/..." and ":/images/..." available. Cheap to call again.
void EnsureResourcesLoaded();

// The application icon in every size drawn for it (16 to 256 pixels), for
// windows and the tray. Built from the PNGs, so it needs no SVG support.
QIcon ApplicationIcon();

// The tray icon for a state of the run: the application icon while pinging,
// its navy form while checking, with a badge for the last ping's answer.
QIcon TrayStateIcon(TrayState state);

}  // namespace kolt
