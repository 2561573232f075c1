#include "app/base/clock.h"

#include <chrono>

#include "app/base/platform.h"

namespace kolt {

// std::chrono's system clock is the wall clock on every system we build for
// (counted from the Unix epoch since C++20), so no OS layer is needed.
std::int64_t SystemClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

LocalDateTime SystemClock::local(Seconds t) const { return platform::LocalTimeOf(t); }

}  // namespace kolt
