// How the About box's links behave, the same in every front end.
#pragma once

#include <functional>
#include <string>

#include "app/base/app_state.h"
#include "app/base/context.h"
#include "app/base/random_source.h"
#include "app/base/task.h"

namespace kolt {

// The connection test a link runs before the browser opens: `done` learns
// whether scheme + host opens, unless the returned job is let go of first.
// Without one, a click says to check the connection.
using LinkCheck =
    std::function<JobPtr(const std::string& scheme, const std::string& host, std::function<void(bool)> done)>;

// The program's link test: the connection check of its main window.
LinkCheck LinkCheckOn(Context& ctx);

// A link's colour while the mouse moves over it: red and green drawn afresh
// at every move, no blue.
Rgb LinkHoverColour(RandomSource& random);

}  // namespace kolt
