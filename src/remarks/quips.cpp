#include "remarks/quips.h"

#include "remarks/quip_texts.h"

namespace kolt {

namespace {

// Back-dating at a fill, far beyond the rest, so every row is eligible.
constexpr Seconds kFillBackdate = 15000;
// A row handed out less than this long ago (or exactly this long) rests.
constexpr Seconds kRest = 360;

bool Rests(const QuipSlot& slot, Seconds now) {
    return slot.lastUsed && *slot.lastUsed >= now - kRest;
}

bool UsedEarlier(const QuipSlot& a, const QuipSlot& b) {
    if (!a.lastUsed) return b.lastUsed.has_value();
    return b.lastUsed && *a.lastUsed < *b.lastUsed;
}

int LeastRecentlyUsed(const AppState& state) {
    int oldest = 1;
    for (int slot = 2; slot <= kQuipCount; ++slot) {
        if (UsedEarlier(state.quipTable[slot], state.quipTable[oldest])) oldest = slot;
    }
    return oldest;
}

// Picks a slot by random draws among those not resting. A ping comes at most
// once a second, so a full table cannot run dry within the rest; should it
// ever do so, or should the source keep hitting resting rows, the row that
// rested longest is handed out rather than drawing for ever.
int ChooseSlot(const AppState& state, Seconds now, RandomSource& random) {
    bool anyEligible = false;
    for (int slot = 1; slot <= kQuipCount && !anyEligible; ++slot) {
        anyEligible = !Rests(state.quipTable[slot], now);
    }
    if (anyEligible) {
        constexpr int kMaxDraws = 10 * kQuipCount;
        for (int attempt = 0; attempt < kMaxDraws; ++attempt) {
            const int slot = DrawWhole(random, kQuipCount);
            if (!Rests(state.quipTable[slot], now)) return slot;
        }
    }
    return LeastRecentlyUsed(state);
}

}  // namespace

bool InitQuips(AppState& state, const Clock& clock) {
    const Seconds now = clock.now();
    const auto composed = ComposedQuips();
    const auto plain = PlainQuips();
    auto nextComposed = composed.begin();
    auto nextPlain = plain.begin();
    for (int slot = 1; slot <= kQuipCount; ++slot) {
        QuipSlot& row = state.quipTable[slot];
        row.lastUsed = now - kFillBackdate;
        if (nextComposed != composed.end() && nextComposed->slot == slot) {
            row.text = std::string(nextComposed->leadIn) + state.humanName + std::string(nextComposed->tail);
            ++nextComposed;
        } else {
            row.text = std::string(*nextPlain++);
        }
    }
    return true;
}

std::string GetQuip(AppState& state, const Clock& clock, RandomSource& random) {
    const Seconds now = clock.now();
    QuipSlot& row = state.quipTable[ChooseSlot(state, now, random)];
    row.lastUsed = now;
    if (row.text.empty()) return state.humanName + ", WHAT ARE YOU DOING\"";
    return row.text;
}

}  // namespace kolt
