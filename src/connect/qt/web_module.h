// The desktop program's web opener, loaded at the first web check.
//
// Qt Network and what it pulls in (Kerberos, GSSAPI, libproxy) cost a
// window waiting for Start time and memory it has no use for: the Qt web
// opener lives in a module of its own (koltpinger-web.so) that is loaded
// when the first address is opened, and stays loaded from then on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/base/event_loop.h"
#include "connect/qtnetwork/web_module_entry.h"
#include "connect/web_opener.h"

namespace kolt {

// The module's file name, and where the program looks for it: beside
// itself (the build folder) and where the package puts it.
inline constexpr const char* kWebModuleName = "koltpinger-web.so";
std::vector<std::string> WebModulePlaces();

// Loads the module from the first of `places` that holds one, at the first
// open. Without a module every open answers SessionFailed from `loop`, and
// the reason goes once to standard error and to `tellTrouble` (the
// program's log), when given.
using WebModuleTrouble = std::function<void(const std::string& reason)>;
std::unique_ptr<WebOpener> MakeModuleWebOpener(EventLoop& loop, std::vector<std::string> places,
                                               WebModuleTrouble tellTrouble = {},
                                               int timeoutMs = kWebOpenDefaultTimeoutMs);

}  // namespace kolt
