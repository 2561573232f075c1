// Windows: whose a file is. The root of C: is shared by every user of the
// machine, and what an elevated process makes belongs by default to the
// Administrators group rather than to the user who started it.
#pragma once

#include <windows.h>

#include <string>

namespace kolt::platform {

// The user this process runs as (elevated or not); nullptr where the
// process's token cannot be read.
PSID ThisUser();

// Whether the file at `path` is owned by ThisUser(), and, where `path` is a
// link, the link too. False where the owner cannot be read (no file, or
// one this user may not even look at).
bool OwnedByThisUser(const std::wstring& path);
// The same for a name in the ANSI code page, as the logic gives them.
bool OwnedByThisUser(const std::string& path);

}  // namespace kolt::platform
