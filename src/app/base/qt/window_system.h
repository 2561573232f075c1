// What the window system lets the program do with its own windows.
#pragma once

namespace kolt {

// True on Wayland, where the compositor alone places windows and frames
// them: a program's moves are ignored, its frame's size is not told (or is
// Qt's own drawing, where the compositor leaves the frame to the program),
// and a window it minimizes cannot be restored by it, only shown afresh.
bool CompositorOwnsWindows();

}  // namespace kolt
