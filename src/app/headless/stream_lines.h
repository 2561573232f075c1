// The headless view's lines on C++ streams (standard output and error, a
// test's string stream): each line ended and flushed at once.
#pragma once

#include <ostream>
#include <string>

#include "app/headless/headless_view.h"

namespace kolt {

inline LineOut LinesTo(std::ostream& stream) {
    return [&stream](const std::string& line) { stream << line << std::endl; };
}

}  // namespace kolt
