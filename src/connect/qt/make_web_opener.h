// The web opener the program uses on this system.
#pragma once

#include <memory>

#include "connect/web_opener.h"

namespace kolt {

// Qt Network on the desktops the Qt windows serve (the Windows program has
// its own windows and asks WinINet, see app/win32/main.cpp); waits at most
// `timeoutMs` (cut to 30 s) with the window handling its events meanwhile.
std::unique_ptr<WebOpener> MakeWebOpener(int timeoutMs = kWebOpenDefaultTimeoutMs);

// Lets the window handle its events for about `ms` milliseconds. False
// once the application has been told to quit, so a wait can give up.
bool RunEventsFor(int ms);

}  // namespace kolt
