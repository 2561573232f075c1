// The program's one timestamp form: "mm/dd/yyyy hh:mm:ss" with the
// locale's separators in place of "/" and ":".
#pragma once

#include <string>

#include "app/base/clock.h"
#include "app/base/platform.h"

namespace kolt {

std::string FormatTimestamp(const LocalDateTime& t, const platform::DateTimeSeparators& sep);

}  // namespace kolt
