// The program's command-line options. Both are off by default; they exist
// for networks without a public web and for testing the real program.
//
// QApplication takes its own arguments (-platform, -style, ...) out of argv
// when it is constructed, so build the argument list for ParseCommandLine
// from argv after that, without argv[0].
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "app/base/config.h"

namespace kolt {

struct CommandLine {
    RunOptions options;
    bool showHelp = false;
};

// The options, or a one-line error text naming the offending argument
// (its control characters shown as \xNN so nothing odd reaches a terminal).
// Accepted:
//   --web-host HOST[:PORT]  repeatable; HOST is a name or an IPv4 literal,
//                           PORT 1..65535
//   --targets CIDR          a.b.c.d/len with len 0..32, at most once; the
//                           host bits are cleared
//   --help, -h
// Both value options also take the form --option=value.
std::variant<CommandLine, std::string> ParseCommandLine(const std::vector<std::string>& args);

// What --help prints: what the program does and both options.
std::string UsageText();

}  // namespace kolt
