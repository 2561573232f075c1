// The operating system's own system information tool, started from the
// About box. One implementation per system.
#pragma once

namespace kolt {

// Starts the tool in its own normal window and lets it run on its own.
// False when no tool was found or it could not be started.
bool LaunchSysInfoTool();

}  // namespace kolt
