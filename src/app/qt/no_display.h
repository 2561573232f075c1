// Without a display the window cannot open, and Qt would abort (status 134)
// after a paragraph about platform plugins. Called before the application
// object is made: then the program says so in one line, naming --headless,
// and ends with status 1.
#pragma once

namespace kolt {

inline constexpr const char* kNoDisplayText =
    "koltpinger: there is no display to open the window on (DISPLAY, WAYLAND_DISPLAY); "
    "use --headless to run without one";

void SayWhenNoDisplay();

}  // namespace kolt
