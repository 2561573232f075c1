// What the window system lets the program do with its own windows.
#pragma once

class QWindow;

namespace kolt {

// True on Wayland, where the compositor alone places windows and frames
// them: a program's moves are ignored, its frame's size is not told (or is
// Qt's own drawing, where the compositor leaves the frame to the program),
// and a window it minimizes cannot be restored by it, only shown afresh.
bool CompositorOwnsWindows();

// True while Qt draws this window's frame itself: on a Wayland compositor
// that leaves frames to their programs (GNOME, weston), known once the
// window is shown. Elsewhere the frame is the window manager's or the
// compositor's (sway, KDE Plasma), which takes no room of the window's own.
bool DrawsOwnFrame(const QWindow* window);

}  // namespace kolt
