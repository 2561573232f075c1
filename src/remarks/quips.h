// The quip table: the one-line jokes that answer most failed pings, each
// rested for a while after it was shown so the same joke does not come back
// soon.
#pragma once

#include <string>

#include "app/base/app_state.h"
#include "app/base/clock.h"
#include "app/base/random_source.h"

namespace kolt {

// (Re)fills slots 1 to 406 of the table: the fixed texts, the composed rows
// built with the name of this moment, and every row made eligible at once.
// Called at every Start, after the name is settled.
bool InitQuips(AppState& state, const Clock& clock);

// Draws one quip that was not handed out in the last 360 seconds and marks
// it as used. Never empty: a row without text (before the first fill) gives
// a cry for the user instead.
std::string GetQuip(AppState& state, const Clock& clock, RandomSource& random);

}  // namespace kolt
