#include "app/base/random_source.h"

#include <algorithm>
#include <chrono>

#include "app/base/clock.h"

namespace kolt {

int DrawWhole(RandomSource& random, int k) {
    // Double arithmetic: a float product close to k could round up to k + 1.
    const double r = static_cast<double>(random.next());
    const int n = static_cast<int>(static_cast<double>(k) * r + 1.0);
    return std::clamp(n, 1, k);
}

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
}  // namespace

TimeSeededRandom::TimeSeededRandom(const Clock& clock)
    : clock_(clock),
      state_(static_cast<std::uint64_t>(
          std::chrono::steady_clock::now().time_since_epoch().count())) {}

float TimeSeededRandom::next() {
    state_ ^= static_cast<std::uint64_t>(clock_.nowMs());
    const std::uint64_t bits = SplitMix(state_);
    // 24 random bits give every float in [0, 1) on a 2^-24 grid; never 1.
    return static_cast<float>(bits >> 40) * (1.0f / 16777216.0f);
}

}  // namespace kolt
