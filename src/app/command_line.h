// The program's command-line options. All are off by default; they exist
// for networks without a public web and for testing the real program.
//
// The command line is read before any window system is touched, so that
// --help, --version and a wrong argument answer even without a display. A
// toolkit that reads its own options from the same command line (Qt's
// -platform, -style, ...) names them in ToolkitOptions; they are left to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/base/config.h"

namespace kolt {

struct CommandLine {
    RunOptions options;
    bool showHelp = false;
    bool showVersion = false;
    bool pressStart = false;  // --start: press Start once the window has loaded
    bool headless = false;    // --headless: no window; lines on standard output
    bool log = false;         // --log: the event log on, as "Log Events?" ticked
    std::optional<std::string> name;  // --name NAME: for this run, not saved
    bool history = false;     // --history: print the connection history and end
    bool historyCsv = false;  // --csv: the history's records as CSV
    int historyDays = 7;      // --days N: of the last N days
};

// The options a front end's toolkit takes from the command line.
struct ToolkitOptions {
    // Stand alone ("-reverse"); an entry ending in '=' takes every argument
    // that begins with it ("-style=" takes "-style=fusion").
    std::vector<std::string> flags;
    // Take the next argument as their value ("-platform offscreen").
    std::vector<std::string> withValue;
};

// The options, or a one-line error text naming the offending argument
// (its control characters shown as \xNN so nothing odd reaches a terminal).
// Accepted:
//   --web-host HOST[:PORT]  repeatable; HOST is a name or an IPv4 literal,
//                           PORT 1..65535
//   --targets CIDR          a.b.c.d/len with len 0..32, at most once; the
//                           host bits are cleared
//   --start                 press Start once the window has loaded (the
//                           start-at-login entry uses it)
//   --headless              no window, no tray, no display: Start at once,
//                           the message box's lines on standard output
//   --log                   with --headless: the event log on
//   --name NAME             with --headless: the name for this run, not
//                           saved; not empty, no control characters
//   --history               print the outages and the uptime per day of
//                           the connection history, and end
//   --csv                   with --history: the records, as CSV
//   --days N                with --history: of the last N days (1..3660)
//   --help, -h
//   --version
// Both value options also take the form --option=value. `args` is the
// command line without the program's name.
std::variant<CommandLine, std::string> ParseCommandLine(const std::vector<std::string>& args,
                                                        const ToolkitOptions& toolkit = {});

// What --help prints: what the program does and its options. For a
// console: wrapped at 80 columns with the descriptions in a column; for a
// message box (a program started without a console): one line per
// paragraph, for the box to wrap, each option's name above its text.
enum class UsageLayout { Console, MessageBox };
std::string UsageText(UsageLayout layout = UsageLayout::Console);

// What --version prints: the program's name and version, one line.
std::string VersionText();

// Test-only: KOLTPINGER_TEST_MINUTE_SECONDS (1 to 60) shortens the minute of
// the "Resume When Back" back-off so the desktop tests see a resume cycle in
// seconds. Not for users; not in --help. 60 when unset or not a valid value.
std::int64_t TestMinuteSeconds();

}  // namespace kolt
