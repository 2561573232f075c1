// Five success remarks in a row mean the line has been dropped: a live
// connection never answers that often from random addresses.
#pragma once

#include <optional>
#include <string>

#include "app/base/context.h"

namespace kolt {


// Notes the cycle's remark in the five-place ring and sets or clears
// ConnectionDown. The ring outlives a run; Start only resets the position.
bool CheckSuccessStreak(Context& ctx, const std::optional<std::string>& remark);

}  // namespace kolt
