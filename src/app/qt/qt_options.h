// The options Qt itself reads from the command line, so that ours can be
// checked before QApplication exists without refusing Qt's.
#pragma once

#include "app/command_line.h"

namespace kolt {

ToolkitOptions QtOwnOptions();

}  // namespace kolt
