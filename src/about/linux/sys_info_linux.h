// Linux has no one system information tool; the desktops bring their own.
#pragma once

#include <string>
#include <vector>

namespace kolt {

// The tools looked for, best first: the dedicated hardware and system
// reports, then the desktops' information centres and system monitors.
std::vector<std::string> SysInfoToolCandidates();

// Starts the first of `names` found in `searchPaths` (the PATH when empty)
// in a session of its own, so it outlives the pinger. False when none is
// found or starts.
bool LaunchFirstTool(const std::vector<std::string>& names,
                     const std::vector<std::string>& searchPaths = {});

}  // namespace kolt
