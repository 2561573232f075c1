// Linux has no one system information tool; the desktops bring their own.
#pragma once

#include <QStringList>

namespace kolt {

// The tools looked for, best first: the dedicated hardware and system
// reports, then the desktops' information centres and system monitors.
QStringList SysInfoToolCandidates();

// Starts the first of `names` found in `searchPaths` (the PATH when empty),
// detached, so it outlives the pinger. False when none is found or starts.
bool LaunchFirstTool(const QStringList& names, const QStringList& searchPaths = {});

}  // namespace kolt
