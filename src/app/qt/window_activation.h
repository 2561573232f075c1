// Brings a window that is on screen to the front for a later copy of the
// program, with what that copy's launcher gave it: Wayland compositors let
// a window take the focus only with an activation token, and X11 window
// managers weigh a request by the time of the click it answers.
#pragma once

class QWidget;

namespace kolt {

struct LaunchTokens;

void ActivateForLaunch(QWidget& window, const LaunchTokens& launch);

}  // namespace kolt
