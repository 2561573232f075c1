// Everything a logic operation works with: the state, the window and the
// injected services.
#pragma once

#include <string>

#include "app/base/app_state.h"
#include "app/base/clock.h"
#include "app/base/config.h"
#include "app/base/event_log.h"
#include "app/base/main_view.h"
#include "app/base/platform.h"
#include "app/base/random_source.h"
#include "app/base/settings_file.h"

namespace kolt {

// The probe and the web opener belong to their features (ping/, connect/);
// the ground only holds references to them, so it names them without
// including anything above it.
class IcmpProbe;
class WebOpener;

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
