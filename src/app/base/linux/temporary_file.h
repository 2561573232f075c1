// Linux: the temporary file a save writes through, and the clearing away of
// those a killed save left behind.
#pragma once

#include <ctime>
#include <string>

#include "app/base/temporary_name.h"

namespace kolt::platform {

// Creates a new, empty file of this user only (0600) beside `target`, under
// a name of its own (see temporary_name.h). Only a name where nothing is yet
// is ever opened: a file, link or FIFO someone left at a name tried is
// neither followed nor opened, and the next name is tried. Returns the open
// descriptor and sets `name`; -1 with `reason` in words for the user.
int CreateTemporaryBeside(const std::string& target, std::string& name, std::string& reason,
                          const TemporarySuffixes& suffixes = RandomTemporarySuffix);

// Removes the temporary files of `target` that a killed save left: our name
// pattern, a regular file (a link is never followed), owned by this user,
// unchanged for more than a minute before `now`. Nothing else in the
// folder is touched.
void RemoveStaleTemporaries(const std::string& target, std::time_t now);

}  // namespace kolt::platform
