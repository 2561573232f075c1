// Process-wide state of the pinger: one instance, touched only on the UI thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
inline constexpr Rgb alarm{255, 0, 0};  // message box background of a notice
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

inline constexpr int kTallySlots = 41;
inline constexpr int kWebHostSlots = 19;
inline constexpr int kQuipSlots = 407;

struct AppState {
    std::string humanName;
    bool loggingOn = false;
    bool windowNormal = true;
    bool connectionDown = false;
    bool started = false;  // set for good at the first Start

    std::string currentTarget;
    int streakPos = 0;
    std::array<std::string, 6> streakRing{};  // index 0 unused

    std::array<TallySlot, kTallySlots> resultTally{};
    std::int32_t tallyTotal = 0;
    std::int32_t tallyKinds = 0;
    std::optional<Seconds> startTime;

    std::array<WebHostSlot, kWebHostSlots> webHosts{};
    std::array<QuipSlot, kQuipSlots> quipTable{};

    bool runInProgress = false;       // a Start is being served (re-entry is ignored)
    bool accessNoticeShown = false;   // the "no right to send ICMP" notice was given
    bool unloading = false;      // the process is ending: no run code may continue

    // Troubles with the user's files, each said once (see app/notices.h).
    std::vector<std::string> pendingNotices;
    unsigned noticesGiven = 0;  // one bit per kind
};

}  // namespace kolt
