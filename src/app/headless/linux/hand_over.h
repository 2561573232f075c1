// `koltpinger --headless` becomes the program without windows before it
// touches any window system: the desktop program links Qt Widgets and,
// through it, the X libraries, which a machine without a display need not
// load at all.
#pragma once

#include <csignal>
#include <initializer_list>

namespace kolt {

// The headless program's file name, installed beside the desktop program.
inline constexpr const char* kHeadlessProgramName = "koltpinger-headless";

// The signals the headless program answers, in the order it answers those
// that came together (the ones that end it last): SIGHUP reads the settings
// again, SIGUSR1 prints the tally, SIGTERM and SIGINT end it as Exit does.
// It catches them from its first instruction; the hand-over blocks them
// first, so that one sent meanwhile waits for it instead of ending the
// program by its default action.
inline constexpr std::initializer_list<int> kHeadlessSignals = {SIGHUP, SIGUSR1, SIGTERM, SIGINT};

// True when the arguments (without the program's name) ask for --headless.
bool AsksForHeadless(int argc, char** argv);

// Replaces this process with the headless program beside this one, with
// the same arguments and kHeadlessSignals blocked. Returns only when that failed, with the status to
// exit with, after saying why on standard error.
int HandOverToHeadless(char** argv);

}  // namespace kolt
