// `koltpinger.exe --headless` from a console: the same run with no window
// and no tray, on the program's own message loop. The message box's lines
// go to standard output and the notifications and boxes to standard error (the console it
// was started from, or a pipe or a file); Ctrl+C, Ctrl+Break and closing
// the console end it as Exit does.
//
// The Windows program's wWinMain calls it once the command line is
// answered, before anything else:
//     if (answer.commandLine.headless) return kolt::win32::RunHeadless(answer);
#pragma once

#include "app/startup.h"

namespace kolt::win32 {

// Returns the process's exit status (see app/headless/headless_program.h).
int RunHeadless(const StartupAnswer& answer);

}  // namespace kolt::win32
