// The program's compiled-in images. They live in the window library, a
// static library, whose resources are only linked in when asked for by name.
#pragma once

#include <QIcon>

#include "app/base/main_view.h"

namespace kolt {

// Makes ":/icons/..." and ":/images/..." available. Cheap to call again.
void EnsureResourcesLoaded();

// The application icon in every size drawn for it (16 to 256 pixels), for
// windows and the tray. Built from the PNGs, so it needs no SVG support.
QIcon ApplicationIcon();

// The tray icon for a state of the run: the application icon while pinging,
// its navy form while checking, with a badge for the last ping's answer.
QIcon TrayStateIcon(TrayState state);

}  // namespace kolt
