// The help page (PingerReadMe.html), opened by F1 and the Help menu in the
// desktop's own viewer.
#pragma once

#include <QString>

namespace kolt {

// Where the page lies: beside the program (build tree), in the prefix's
// share folder relative to the program (a moved install), or in the
// folder it was installed to. Empty when none has it.
QString HelpPagePath();

// Opens the page; false when it is missing or no viewer took it.
bool OpenHelpPage();

}  // namespace kolt
