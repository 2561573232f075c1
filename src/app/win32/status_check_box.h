// A check box on the main window's status colour, drawn by the program so
// that its caption stays readable on every colour, enabled or not: the
// system draws a disabled caption in a pale grey (or, themed, ignores the
// colour asked for altogether).
#pragma once

#include "app/base/win32/windows_api.h"

#include <functional>

#include "app/base/app_state.h"

namespace kolt::win32 {

// Takes over the painting of `box`; `background` is asked at every paint.
void DrawOnStatusColour(HWND box, std::function<Rgb()> background);

}  // namespace kolt::win32
