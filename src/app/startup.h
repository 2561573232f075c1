// The program's start, the same for every front end: the command line is
// answered before any window system is touched (so --help, --version and a
// wrong argument work without a display), and the services are wired in
// one place. Each front end brings only its event loop, its probe and its
// web opener, and prints what it is told to print in its own way.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/clock.h"
#include "app/base/context.h"
#include "app/base/event_log.h"
#include "app/base/random_source.h"
#include "app/command_line.h"
#include "connect/web_opener.h"
#include "history/file_recorder.h"
#include "ping/icmp_probe.h"

namespace kolt {

struct StartupAnswer {
    // Set when the program ends here, with what it prints first.
    std::optional<int> exitCode;
    std::string out;  // for standard output (help, version)
    std::string err;  // for standard error (a wrong argument)
    CommandLine commandLine;  // what to go on with otherwise
};

// `args` is the command line without the program's name.
StartupAnswer AnswerCommandLine(const std::vector<std::string>& args, const ToolkitOptions& toolkit = {});

// Said by a second copy that stands aside for the one already running.
inline constexpr const char* kAlreadyRunningText = "Kolt Ruduzo is already running for this user.";

// The state and the services of one process, wired from the command line.
class Program {
public:
    using MakeProbe = std::function<std::unique_ptr<IcmpProbe>(EventLoop&)>;
    using MakeWeb = std::function<std::unique_ptr<WebOpener>(EventLoop&)>;
    Program(EventLoop& loop, const CommandLine& commandLine, const MakeProbe& makeProbe, const MakeWeb& makeWeb);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    AppState& state() { return state_; }
    Services& services() { return services_; }
    RandomSource& random() { return random_; }
    history::FileRecorder& history() { return *history_; }

private:
    SystemClock clock_;
    TimeSeededRandom random_{clock_};
    EventLog log_;
    std::unique_ptr<IcmpProbe> probe_;
    std::unique_ptr<WebOpener> web_;
    Services services_;
    // Before the state: a run still there ends first, then the history
    // records the program's end.
    std::unique_ptr<history::FileRecorder> history_;
    AppState state_;  // last: a run that is still there ends before the services go
};

}  // namespace kolt
