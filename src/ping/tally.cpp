#include "ping/tally.h"

#include <algorithm>

#include "app/base/text.h"

namespace kolt {

namespace {

// Slots 0 to 39 take kinds; the last slot is never prepared and so never
// claimed.
constexpr int kUsableTallySlots = 40;

}  // namespace

void InitTally(AppState& state) {
    state.startTime.reset();
    state.tallyTotal = 0;
    state.tallyKinds = 0;
    for (int i = 0; i < kUsableTallySlots; ++i) state.resultTally[i] = TallySlot{-1, kFreeTallySlot, 0};
}

void RecordResult(AppState& state, const std::optional<std::string>& remark) {
    const std::string kind = remark && UpperAscii(*remark) == kSuccessRemarkUpper ? kLiveKind : kNobodyKind;

    // Every kind has at least one result, so the first free slot never lies
    // beyond the number of results recorded so far.
    const int bound = std::min<std::int32_t>(state.tallyTotal, kTallySlots - 1);
    for (int i = 0; i <= bound; ++i) {
        TallySlot& slot = state.resultTally[i];
        if (slot.text != kFreeTallySlot && slot.text != kind) continue;
        if (slot.text == kFreeTallySlot) ++state.tallyKinds;
        ++slot.count;
        slot.text = kind;
        ++state.tallyTotal;
        return;
    }
}

}  // namespace kolt
