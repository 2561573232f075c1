/*
 * Answers the logic's clock questions by handing each one straight to the platform layer.
 */
#include "app/clock.h"

#include "app/platform.h"

namespace kolt {

std::int64_t SystemClock::nowMs() const { return platform::WallClockMs(); }

LocalDateTime SystemClock::local(Seconds t) const { return platform::LocalTimeOf(t); }

}  // namespace kolt
