// The process-wide random source: uniform numbers in [0, 1).
#pragma once

#include <cstdint>

namespace kolt {

class Clock;

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // The next number r with 0 <= r < 1.
    virtual float next() = 0;
};

// A whole number from 1 to k: the integer part of k * r + 1.
int DrawWhole(RandomSource& random, int k);

// Re-seeds from the time of day before every draw, so the draws follow the
// moments the user acts at rather than a sequence fixed at start-up, but
// mixes the time into a running state instead of restarting the sequence,
// so two draws within one clock tick still differ.
class TimeSeededRandom final : public RandomSource {
public:
    explicit TimeSeededRandom(const Clock& clock);
    float next() override;

private:
    const Clock& clock_;
    std::uint64_t state_;
};

}  // namespace kolt
