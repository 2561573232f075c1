// The program's message box as a window of its own that the one event loop
// serves, as the Qt front end's boxes are: opening it returns at once and
// the answer comes from the loop. The system's MessageBox runs a loop of its
// own until it is answered, and whatever the main loop would have done
// meanwhile (a tray Exit) ran inside it, under the run that raised the box.
#pragma once

#include "app/base/win32/windows_api.h"

#include <functional>
#include <string>

#include "app/base/event_loop.h"

namespace kolt::win32 {

// Opens the box for the logic's mb:: flags over `owner` (may be null; a
// hidden owner, in the tray, gets a box on top of every window), which
// takes no input until the box is answered or dropped. `done` gets the
// answer:: code from the loop. Dropping the returned Pending closes the box
// unanswered.
PendingPtr OpenMessageBox(EventLoop& loop, HWND owner, const std::string& text, const std::string& caption,
                          int flags, std::function<void(int)> done);

}  // namespace kolt::win32
