// The table of well-known web sites the connectivity check draws from.
#pragma once

#include <string>
#include <vector>

#include "app/base/app_state.h"
#include "app/base/clock.h"
#include "app/base/random_source.h"

namespace kolt {

// A drawn slot rests this long before it can be drawn again.
inline constexpr Seconds kWebHostRest = 600;

// Fills slots 1 to 18 with the built-in sites, or, when `overrides` is not
// empty, with those hosts in turn; every slot is eligible at once.
void InitWebHosts(AppState& state, const Clock& clock, const std::vector<std::string>& overrides = {});

// A host from a slot not drawn in the last ten minutes; when every slot
// rests, the one drawn longest ago, at once.
std::string PickWebHost(AppState& state, const Clock& clock, RandomSource& random);

}  // namespace kolt
