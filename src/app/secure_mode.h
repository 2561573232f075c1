// What a program started with more rights than its user (a file that grants
// capabilities) leaves out of its environment and command line: every input
// through which that user could choose code for it to load, such as a
// plugin or driver folder or a list of modules. A plugin's name may still be
// chosen: with no folder given, it is looked for in the system's folders only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kolt {

struct CallerChosenCode {
    std::vector<std::size_t> keptArgs;   // indexes of the arguments that stay, in order
    std::vector<std::string> variables;  // environment variables to remove, each named once
    std::vector<std::string> options;    // command-line options left out, as given, each once
    bool empty() const { return variables.empty() && options.empty(); }
};

// `args`: the command line without the program's name; `environment`: its
// NAME=value entries; `pathOptions`: the toolkit's options that name a folder
// to load code from ("-platformpluginpath"), each taking the next argument
// as its value and read with one leading dash or two, as Qt reads them.
// Every such option goes with the argument after it, wherever it stands, so
// none is left for the toolkit to find.
CallerChosenCode FindCallerChosenCode(const std::vector<std::string>& args,
                                      const std::vector<std::string>& environment,
                                      const std::vector<std::string>& pathOptions);

// The one line for standard error that says what was ignored and why.
std::string IgnoredCodeNotice(const CallerChosenCode& found);

}  // namespace kolt
