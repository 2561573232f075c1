// The tray icon during a run: its state and its tooltip, the same for every
// front end.
#pragma once

#include <cstddef>
#include <string>

#include "app/base/context.h"

namespace kolt {

// Windows keeps at most 127 characters of a tray tooltip; the other front
// ends use the same limit so the tooltip reads the same everywhere.
inline constexpr std::size_t kTrayTooltipChars = 127;

// The state the tray shows now: checking while a check asks; otherwise the
// last ping of this run, answered or not; pinging before the first.
TrayStatus CurrentTrayStatus(const Context& ctx, bool checking);

// "Pinging", then the last ping (time, address, remark), then the number
// of pings since Start, one per line. At most `maxChars` characters: the
// remark is cut (ending in "...") so the whole fits.
std::string TrayTooltip(const TrayStatus& status, std::size_t maxChars);

// Tells the window the current tray status.
void ShowTray(Context& ctx, bool checking = false);

}  // namespace kolt
