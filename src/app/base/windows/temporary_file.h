// Windows: the temporary file a save writes through, and the clearing away
// of those a killed save left behind.
#pragma once

#include <windows.h>

#include <string>

#include "app/base/temporary_name.h"

namespace kolt::platform {

// Creates a new, empty file beside `target` under a name of its own (see
// temporary_name.h), made by this call (CREATE_NEW): whatever someone left
// at a name tried is never opened, and the next name is tried. Returns the
// handle, open for writing and shared with nobody, and sets `name`;
// INVALID_HANDLE_VALUE with `reason` in words for the user.
HANDLE CreateTemporaryBeside(const std::string& target, std::string& name, std::string& reason,
                             const TemporarySuffixes& suffixes = RandomTemporarySuffix);

// Removes the temporary files of `target` that a killed save left: our name
// pattern, a plain file (never a folder or a link), owned by this user,
// unchanged for more than a minute. Nothing else in the folder is touched.
void RemoveStaleTemporaries(const std::string& target);

}  // namespace kolt::platform
