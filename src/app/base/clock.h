// The clock the logic reads. Injected so tests can move time by hand.
#pragma once

#include <cstdint>

#include "app/base/app_state.h"

namespace kolt {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the epoch.
    virtual std::int64_t nowMs() const = 0;
    // Broken-down local time of a whole-second reading.
    virtual LocalDateTime local(Seconds t) const = 0;

    // The whole-second reading the program compares against.
    Seconds now() const {
        const std::int64_t ms = nowMs();
        return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    }
};

// The real local clock.
class SystemClock final : public Clock {
public:
    std::int64_t nowMs() const override;
    LocalDateTime local(Seconds t) const override;
};

}  // namespace kolt
