// The program's message boxes: the logic's mb:: flags mapped onto the
// system's box in this one place.
#pragma once

#include "app/base/win32/windows_api.h"

#include <string>

namespace kolt::win32 {

// Shows the box, owned by `owner` (may be null), and returns the answer as
// the logic counts it (answer::kOk, ...).
int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, int flags);

// The system's flags for the logic's flags.
UINT SystemFlags(int flags);

}  // namespace kolt::win32
