// What the main window offers at a moment, decided here once: both front
// ends draw a command greyed exactly when this says it is not offered (the
// Start button from StartOffered through MainView::SetStartEnabled, the
// menu items as their menu opens), and the logic refuses what it does not
// offer whatever reaches it.
#pragma once

#include "app/base/app_state.h"
#include "app/main_window_layout.h"

namespace kolt {

// Start while no run is under way and the program is not leaving. Once
// Exit has begun ("Bye" on show) only the tray's Exit, which ends the
// program at once, is left; before that everything else is offered.
bool CommandOffered(const AppState& state, MenuCommand command);

}  // namespace kolt
