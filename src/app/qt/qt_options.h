// The options Qt itself reads from the command line, so that ours can be
// checked before QApplication exists without refusing Qt's.
#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"

namespace kolt {

ToolkitOptions QtOwnOptions();

// Those of them that name a folder to load plugins from, which a copy
// started with more rights than its user leaves out.
std::vector<std::string> QtPluginPathOptions();

}  // namespace kolt
