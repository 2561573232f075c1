// The result tally: how many pings found a live computer and how many did
// not, shown by the status window.
#pragma once

#include <optional>
#include <string>

#include "app/base/app_state.h"
#include "ping/result_kinds.h"

namespace kolt {

inline constexpr const char* kFreeTallySlot = "XXX";

// Empties the tally and forgets when pinging started. Once per process.
void InitTally(AppState& state);

// Counts one ping result by its remark: the success remark, in any letter
// case, counts as a live computer; anything else, or no remark, as nobody.
void RecordResult(AppState& state, const std::optional<std::string>& remark);

}  // namespace kolt
