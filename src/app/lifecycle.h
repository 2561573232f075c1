// The main window's life: load, caption, placement, resizing and the way out.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/base/context.h"
#include "app/main_window_layout.h"

namespace kolt {

inline constexpr int kMainWidthTwips = kMainWindowLayout.width;
inline constexpr int kMainHeightTwips = kMainWindowLayout.height;

// "Orvenna's Ruduzo" padded to 40 characters, then one of the maker's two
// sites, drawn with even odds.
std::string CaptionText(RandomSource& random);

// Who draws the window's frame, and so its caption.
enum class FrameDrawer {
    WindowManager,  // X11's window managers, Windows, a Wayland compositor that decorates
    Program,        // the program's own toolkit, where the compositor leaves frames to it
};
// The caption as the frame shows it. The padding suits the window managers'
// caption fonts; a toolkit's own frame sets the caption larger and centred
// between its buttons, where the padding would push the site out of sight:
// there the blanks between the name and the site are one.
std::string CaptionForFrame(const std::string& caption, FrameDrawer frame);

struct Placement {
    int left = 0;
    int top = 0;
};
// The lower right corner at load: 200 twips from the right, 900 from the
// bottom of the screen (all in twips).
Placement LoadPlacement(int screenWidth, int screenHeight, int windowWidth, int windowHeight);
// On activation only the left edge moves: 100 twips from the right.
int ActivationLeft(int screenWidth, int windowWidth);

// The load step's logic: empty tally, the stored name (or "CLYDE", stored),
// idle colour, the web host table.
void FormLoad(Context& ctx);

// The main window's load: the logic's step, then the front end's own
// (`sizeAndPlace`). A failure in either is told ("INIT error: ...", OK
// only) and the window goes on: the text to show, nothing when all went.
std::optional<std::string> LoadMainWindow(Context& ctx, const std::function<void()>& sizeAndPlace);

// The name a settings file holds, as stored; empty when it holds none or
// was not read.
std::string StoredName(const platform::FileContent& content);

// A resize of a normal window during a run goes to the tray; otherwise the
// window snaps back to normal with a fresh caption.
bool ResizeGoesToTray(const AppState& state);
// The main window minimized or maximized: to the tray (false), or the
// window is normal again and the front end snaps it back with a fresh
// caption (true).
bool MainWindowResized(Context& ctx);

// When "Bye" may go: between half a second and a second and a half away.
Seconds ByeDeadline(const Clock& clock);

// The Exit button: the run ends where it waits, "Bye" shows on red for
// about a second (the event loop goes on), then the program unloads.
void btnExit_Click(Context& ctx);

// The last line of a logged session.
inline constexpr const char* kExitLine = "-User ended the pinger process";

// Logs the end, ends the run wherever it waits, removes the tray icon,
// closes the secondary windows and ends the process.
void Form_Unload(Context& ctx);

}  // namespace kolt
