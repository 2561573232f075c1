// Everything a logic operation works with: the state, the window and the
// injected services.
#pragma once

#include <string>

#include "app/app_state.h"
#include "app/clock.h"
#include "app/config.h"
#include "app/event_log.h"
#include "app/main_view.h"
#include "app/platform.h"
#include "app/random_source.h"
#include "app/settings_file.h"
#include "connect/web_opener.h"
#include "ping/icmp_probe.h"

namespace kolt {

struct Services {
    Clock& clock;
    RandomSource& random;
    IcmpProbe& probe;
    WebOpener& web;
    EventLog& log;
    std::string settingsPath;
    std::string logPath;
    platform::DateTimeSeparators separators;
    RunOptions options;
    SettingsReader readSettings = ReadSettingsFile;
};

struct Context {
    AppState& state;
    MainView& view;
    Services& svc;
};

// Thrown from a yield once the process is ending, so no code of the
// interrupted run goes on; caught where the run began. Not a std::exception,
// so the failure traps on the way let it pass.
struct RunAborted {};

// The current local time as "mm/dd/yyyy hh:mm:ss".
std::string Timestamp(const Context& ctx);

// Writes timestamp, "-", the application title and the event text as one
// log line, only while logging is on.
void LogLine(Context& ctx, const std::string& eventText);

// Lets the window handle its pending events.
void Yield(Context& ctx);

// Waits n seconds on the whole-second clock (between n - 1 and n seconds),
// the window handling events meanwhile.
void WaitSeconds(Context& ctx, int n);

}  // namespace kolt
