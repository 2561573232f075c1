// What Start does: settle the name, check the connection, go to the tray
// and keep the line busy with randomly timed pings until it is gone.
//
// The run is one coroutine that the front end's event loop drives: each
// wait, echo, web check and message box is awaited, and the loop calls the
// run back when it is over. Ending the run (Exit) destroys it wherever it
// waits; nothing of it goes on after that.
#pragma once

#include <memory>

#include "app/base/context.h"
#include "app/base/run_news.h"

namespace kolt {

// Starts a run and returns at once. Pressing Start while a run is under way
// (or once the program is leaving) does nothing.
void btnStart_Click(Context& ctx);

// btnStart_Click with its kind; false when no run started. The run tells
// the state's follower (AppState::followRun) when it is in the tray and
// why it ended; it decides nothing of what follows itself.
bool StartRun(Context& ctx, StartKind kind);

// Whether Start (the button, the menu, --start, a resume) would start a
// run now: no run is under way and the program is not leaving.
bool StartOffered(const AppState& state);

// Ends the run under way, if any, wherever it waits; its follower hears
// that it ended through Exit.
void EndRun(Context& ctx);

// A window opened from the menu bar holds the run: it takes no further
// step until every such window is closed again. Calls pair up.
void HoldRun(Context& ctx);
void ReleaseRun(Context& ctx);
// The release when such a window closes: the run moves on from the loop,
// not from inside the closing window's handler; not at all once `window`
// (a token the window's owner keeps while it lives) has gone.
void ReleaseRunSoon(Context& ctx, std::weak_ptr<const void> window);

// Switches the event log on when the box is checked and it is not on yet.
void SwitchLoggingOn(Context& ctx);

// Hides the window in the tray and closes the secondary windows.
void MinimizeToTray(Context& ctx);

// Seconds after the last check beyond which the connection is checked again.
inline constexpr Seconds kRecheckAfter = 80;

}  // namespace kolt
