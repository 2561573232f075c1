// The few things the logic needs from the operating system. One
// implementation per system, chosen by the build (linux/, windows/).
#pragma once

#include <cstdint>
#include <string>

#include "app/base/clock.h"

namespace kolt::platform {

LocalDateTime LocalTimeOf(Seconds t);

struct DateTimeSeparators {
    std::string date = "/";
    std::string time = ":";
};
// The user's locale separators for dates and times.
DateTimeSeparators LocaleSeparators();

// Where the settings file and the event log live; folders are created
// when missing. Both honour the per-user folders of the system.
std::string SettingsFilePath();
std::string EventLogPath();

// Replaces `target` with `source` in one step, so a reader never sees a
// half-written file.
bool ReplaceWholeFile(const std::string& source, const std::string& target);

}  // namespace kolt::platform
