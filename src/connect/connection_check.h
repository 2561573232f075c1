// Is the internet there? Opens a well-known site and shows the answer.
#pragma once

#include <string>

#include "app/base/context.h"

namespace kolt {

// The lines that tell the user the connection is gone, each after CR LF.
std::string NoConnectionNotice();

// Opens scheme + host. When the address does not open: the offline notice,
// the About box and status window closed, the tray icon removed.
bool TryOpenUrl(Context& ctx, const std::string& scheme, const std::string& host);

// Asks, colours the window while asking, and answers Yes or No; sets
// ConnectionDown from the answer.
bool CheckConnection(Context& ctx);

}  // namespace kolt
