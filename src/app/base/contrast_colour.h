// Text colours that stay readable on the main window's status colours,
// enabled or not, the same in every front end.
#pragma once

#include "app/base/app_state.h"

namespace kolt {

// The contrast of two colours, 1 to 21 (the WCAG ratio of their relative
// luminances); 4.5 is what small text needs to be read with ease.
double Contrast(Rgb a, Rgb b);

// Black or white, whichever stands out more against the background.
Rgb TextOn(Rgb background);

// The text of a control that cannot be used now: faded towards the
// background, as disabled text is, but only so far that it keeps a
// contrast of 4.5 (the system's pale grey has about 1.3 on yellow).
Rgb DisabledTextOn(Rgb background);

}  // namespace kolt
