// The web opener, linked in: the program without windows, the tests and
// the benchmarks. The desktop program loads the same opener from a module
// at its first web check (connect/qt/web_module.h).
#pragma once

#include <memory>

#include "connect/web_opener.h"

namespace kolt {

// Qt Network on the desktops the Qt windows serve (the Windows program has
// its own windows and asks WinINet, see app/win32/program/main.cpp); waits
// at most `timeoutMs` (cut to 30 s) for an answer, which comes through Qt's
// event loop.
std::unique_ptr<WebOpener> MakeWebOpener(int timeoutMs = kWebOpenDefaultTimeoutMs);

}  // namespace kolt
