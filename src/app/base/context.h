// Everything a logic operation works with: the state, the window and the
// injected services.
#pragma once

#include <string>

#include "app/base/app_state.h"
#include "app/base/clock.h"
#include "app/base/config.h"
#include "app/base/event_log.h"
#include "app/base/event_loop.h"
#include "app/base/history_recorder.h"
#include "app/base/main_view.h"
#include "app/base/platform.h"
#include "app/base/random_source.h"
#include "app/base/settings_file.h"
#include "app/base/task.h"

namespace kolt {

// The probe and the web opener belong to their features (ping/, connect/);
// the ground only holds references to them, so it names them without
// including anything above it.
class IcmpProbe;
class WebOpener;

struct Services {
    EventLoop& loop;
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
    // Where the connection history goes; none: nothing is kept.
    HistoryRecorder* history = nullptr;
};

struct Context {
    AppState& state;
    MainView& view;
    Services& svc;
};

// The current local time as "mm/dd/yyyy hh:mm:ss"; TimestampAt for a time
// read earlier.
std::string Timestamp(const Context& ctx);
std::string TimestampAt(const Context& ctx, Seconds at);

// The history the run reports to (one that keeps nothing when there is none).
HistoryRecorder& HistoryOf(const Context& ctx);

// Writes timestamp, "-", the application title and the event text as one
// log line, only while logging is on; LogLineAt with a time read earlier.
void LogLine(Context& ctx, const std::string& eventText);
void LogLineAt(Context& ctx, Seconds at, const std::string& eventText);

// Waits n seconds on the whole-second clock (between n - 1 and n seconds);
// the event loop goes on meanwhile.
Task<void> WaitSeconds(Context& ctx, int n);

// A message box the run awaits (see MainView::AskMessageBox).
Task<int> AskMessageBox(Context& ctx, std::string text, std::string caption, int flags);

}  // namespace kolt
