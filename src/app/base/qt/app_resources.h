// The program's compiled-in images. They live in the window library, a
// static library, whose resources are only linked in when asked for by name.
#pragma once

#include <QIcon>

namespace kolt {

// Makes ":/icons/..." and ":/images/..." available. Cheap to call again.
void EnsureResourcesLoaded();

// The application icon in every size drawn for it (16 to 256 pixels), for
// windows and the tray. Built from the PNGs, so it needs no SVG support.
QIcon ApplicationIcon();

}  // namespace kolt
