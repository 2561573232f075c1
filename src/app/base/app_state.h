// Process-wide state of the pinger: one instance, touched only on the UI thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/base/pending.h"
#include "app/base/run_news.h"
#include "app/base/task.h"

namespace kolt {

// Whole seconds of the local clock (seconds since the epoch).
using Seconds = std::int64_t;

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace colours {
inline constexpr Rgb idle{255, 255, 0};
inline constexpr Rgb checking{0, 0, 128};
inline constexpr Rgb running{0, 250, 0};
inline constexpr Rgb ending{250, 0, 0};
inline constexpr Rgb alarm{255, 0, 0};  // message box background of an error (DisplayError)
}  // namespace colours

inline constexpr const char* kAppTitle = "Kolt Ruduzo";
inline constexpr const char* kDefaultName = "CLYDE";

struct TallySlot {
    int code = 0;
    std::string text;
    std::int32_t count = 0;
};

struct QuipSlot {
    std::string text;
    std::optional<Seconds> lastUsed;  // none before the first fill: earlier than any time
};

struct WebHostSlot {
    std::optional<Seconds> lastUsed;
    std::string hostName;
};

// One ping, built once by the cycle; the tally, the streak, the message
// box, the log and the tray icon all take it from here.
struct PingRecord {
    Seconds at = 0;
    std::string address;  // dotted quad
    std::int32_t status = 0;  // IP status (see ping/icmp_probe.h)
    std::string remark;
    bool answered = false;  // the address sent an echo reply
};

// Where the waiting of "Resume When Back" stands. `step` indexes the
// back-off delays; `resumedAt` is when the latest run started by itself.
struct ResumeSchedule {
    int step = 0;
    std::optional<Seconds> nextCheck;
    std::optional<Seconds> resumedAt;
};

inline constexpr int kTallySlots = 41;
inline constexpr int kWebHostSlots = 19;
inline constexpr int kQuipSlots = 407;

// In blocks by what they are about; the unit named above a block tells how
// it is kept. Fields are destroyed in the reverse order of this list: a new
// field goes into its block, and blocks are not moved.
struct AppState {
    // The name, the logging box, the window's state and whether the line is
    // down (app/lifecycle.h, app/run_loop.h).
    std::string humanName;
    bool loggingOn = false;
    bool windowNormal = true;
    bool connectionDown = false;
    bool started = false;  // set for good at the first Start

    // The success streak (ping/success_streak.h).
    int streakPos = 0;
    std::array<std::string, 6> streakRing{};  // index 0 unused

    // The tally of results (ping/tally.h) and when the run started, which
    // the status window shows.
    std::array<TallySlot, kTallySlots> resultTally{};
    std::int32_t tallyTotal = 0;
    std::int32_t tallyKinds = 0;
    std::optional<Seconds> startTime;

    // The web hosts' turns (connect/web_hosts.h) and the quips' (remarks/quips.h).
    std::array<WebHostSlot, kWebHostSlots> webHosts{};
    std::array<QuipSlot, kQuipSlots> quipTable{};

    // The run under way, if any (app/run_loop.h); letting go of it ends it
    // wherever it waits. Start while it exists is ignored.
    JobPtr run;
    StartKind runKind = StartKind::User;
    int runHolds = 0;         // windows open from the menu bar: the run waits for them
    bool pingRefused = false; // the system refused the right to send ICMP: the run ends
    // Whoever follows every run, whatever started it: hears that it is in
    // the tray and why it ended, and decides what comes next. Set at load
    // (app/resume.h's FollowRun; the program without windows adds its own end).
    std::function<void(const RunNews&)> followRun;
    // Nobody is there to press Start again (the program without windows):
    // a first check that fails is a lost line like any other.
    bool unattended = false;
    // From the first moment of Exit ("Bye" included): no run starts, no
    // check of Resume When Back fires, and Start is not offered.
    bool leaving = false;
    bool unloading = false;   // the process is ending: the exit line is written
    PendingPtr byeTimer;      // Exit: "Bye" on show until this fires

    // Troubles the user must hear of, each said once (see app/troubles.h).
    std::vector<std::string> pendingTroubles;
    unsigned troublesTold = 0;  // one bit per kind

    // The last ping for the tray icon (ping/ping_cycle.h, app/tray_status.h)
    // and Resume When Back (app/resume.h).
    std::optional<PingRecord> lastPing;  // of the current run; none before its first ping
    std::int32_t pingsSinceStart = 0;
    bool resumeWhenBack = false;  // the option, as stored in the settings file
    ResumeSchedule resume;
    PendingPtr resumeTimer;   // armed while "Resume When Back" waits for its next check
};

}  // namespace kolt
