// `koltpinger --headless` becomes the program without windows before it
// touches any window system: the desktop program links Qt Widgets and,
// through it, the X libraries, which a machine without a display need not
// load at all.
#pragma once

namespace kolt {

// The headless program's file name, installed beside the desktop program.
inline constexpr const char* kHeadlessProgramName = "koltpinger-headless";

// True when the arguments (without the program's name) ask for --headless.
bool AsksForHeadless(int argc, char** argv);

// Replaces this process with the headless program beside this one, with
// the same arguments. Returns only when that failed, with the status to
// exit with, after saying why on standard error.
int HandOverToHeadless(char** argv);

}  // namespace kolt
