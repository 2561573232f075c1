// Is the internet there? Opens a well-known site and shows the answer.
#pragma once

#include <functional>
#include <string>

#include "app/base/context.h"

namespace kolt {

// The lines that tell the user the connection is gone, each after CR LF.
std::string NoConnectionNotice();

// Opens scheme + host. When the address does not open: the offline notice,
// the About box and status window closed, the tray icon removed.
Task<bool> TryOpenUrl(Context& ctx, std::string scheme, std::string host);

// TryOpenUrl outside a run (the About box's links): `done` gets the answer
// unless the returned job is let go of first.
JobPtr StartLinkCheck(Context& ctx, const std::string& scheme, const std::string& host,
                      std::function<void(bool)> done);

// Asks, colours the window while asking, and answers Yes or No; sets
// ConnectionDown from the answer.
Task<bool> CheckConnection(Context& ctx);

}  // namespace kolt
