#include "app/base/timestamp.h"

#include <cstdio>

namespace kolt {

std::string FormatTimestamp(const LocalDateTime& t, const platform::DateTimeSeparators& sep) {
    char date[32];
    char time[32];
    std::snprintf(date, sizeof date, "%02d%s%02d%s%04d", t.month, sep.date.c_str(), t.day,
                  sep.date.c_str(), t.year);
    std::snprintf(time, sizeof time, "%02d%s%02d%s%02d", t.hour, sep.time.c_str(), t.minute,
                  sep.time.c_str(), t.second);
    return std::string(date) + " " + time;
}

}  // namespace kolt
