// The headless view's lines on a C++ stream (a test's string stream): each
// line ended and flushed at once. The program's own standard output and
// error never wait for their reader (linux/line_writer.h).
#pragma once

#include <ostream>
#include <string>

#include "app/headless/headless_view.h"

namespace kolt {

inline LineOut LinesTo(std::ostream& stream) {
    return [&stream](const std::string& line) { stream << line << std::endl; };
}

}  // namespace kolt
